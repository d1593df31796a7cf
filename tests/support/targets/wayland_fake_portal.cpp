// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for xdg-desktop-portal on a private session bus: the
// RemoteDesktop and Clipboard interfaces as the program uses them, each call
// written as one line to the log file named first on the command line.
//
//   wayland_fake_portal LOG [--deny] [--no-clipboard]
//
// --deny: the user refuses the grant dialog. --no-clipboard: the portal has
// no Clipboard interface. A restore token it gave out is taken up once, with
// no dialog ("Start restored"); any other start shows one ("Start asked").
// The tests drive the other side of the desktop through the interface
// org.polyglotta.FakePortal at /org/freedesktop/portal/desktop/fake:
// Copy(s) (another program copies a text), Paste() (another program pastes
// ours; logged as "Pasted <text>") and Revoke() (the user ends the session).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Answers D-Bus calls at and below the portal's object path from one virtual object, whose
// handleMessage picks a handler by interface and the handler a branch by member. The calls build
// on each other through shared fields: CreateSession sets the session and its caller,
// SelectDevices stores the choices, and Start opens the way for key and clipboard calls. Session
// calls are answered twice, by a reply naming a request object and then by that object's Response
// signal. The test's own calls come in through Control, which turns them into signals to the
// program. There is one current session at a time, and closing or revoking it empties session_.
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kClipboard = QStringLiteral("org.freedesktop.portal.Clipboard");

// A raw message's a{sv} and as arrive undecoded.
QVariantMap Map(const QVariant& value) {
  return value.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(value) : value.toMap();
}
QStringList List(const QVariant& value) {
  return value.canConvert<QDBusArgument>() ? qdbus_cast<QStringList>(value) : value.toStringList();
}

// Takes raw messages instead of declared slots, so one object can serve session and request paths
// that are made up while it runs. Handlers return true once they have sent an answer, which tells
// QtDBus that the message is dealt with.
class FakePortal final : public QDBusVirtualObject {
 public:
  FakePortal(const QString& log, bool deny, bool clipboard) : log_(log), deny_(deny), clipboard_(clipboard) {
    log_.open(QIODevice::WriteOnly | QIODevice::Append);
  }

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
    // Kept because Reply, Fail and the signals sent later go out through bus_, which has no
    // connection until the first message arrives.
    bus_ = bus;
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    const QString interface = message.interface();
    if (interface == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")) {
      const QString iface = args.value(0).toString(), name = args.value(1).toString();
      // 0 stands for "no such property", so a property served here needs a value other than 0.
      // With --no-clipboard the Clipboard version stays 0 and the caller gets an error.
      uint value = 0;
      if (iface == kRemoteDesktop && name == QLatin1String("version")) value = 2;
      if (iface == kRemoteDesktop && name == QLatin1String("AvailableDeviceTypes")) value = 7;
      if (iface == kClipboard && name == QLatin1String("version") && clipboard_) value = 1;
      if (value == 0) return Fail(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
      return Reply(message, {QVariant::fromValue(QDBusVariant(value))});
    }
    if (interface == kRemoteDesktop) return RemoteDesktop(message, member, args);
    // Without the clipboard the call falls through to UnknownMethod at the end, as for an
    // interface that does not exist.
    if (interface == kClipboard && clipboard_) return Clipboard(message, member, args);
    if (interface == QLatin1String("org.freedesktop.portal.Session") && member == QLatin1String("Close")) {
      // The session is named by the object path the call was sent to, not by an argument. A Close
      // for another path is answered but neither logged nor acted on.
      if (message.path() == session_) {
        Log(QStringLiteral("Close"));
        started_ = false;
        session_.clear();
      }
      return Reply(message, {});
    }
    // Nothing is left to cancel: Respond sends the Response signal together with the reply.
    if (interface == QLatin1String("org.freedesktop.portal.Request") && member == QLatin1String("Close"))
      return Reply(message, {});
    if (interface == QLatin1String("org.polyglotta.FakePortal")) return Control(message, member, args);
    return Fail(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
  }

 private:
  bool RemoteDesktop(const QDBusMessage& message, const QString& member, const QList<QVariant>& args) {
    if (member == QLatin1String("CreateSession")) {
      const QVariantMap options = Map(args.value(0));
      // The path is built from the caller's bus name and token, so the caller can work it out in
      // advance: ":1.42" with token "t1" gives /org/freedesktop/portal/desktop/session/1_42/t1.
      session_ =
          QStringLiteral("%1/session/%2/%3")
              .arg(kPath, Sender(message), options.value(QStringLiteral("session_handle_token")).toString());
      // Later signals are sent to this bus name alone, not broadcast.
      caller_ = message.service();
      Log(QStringLiteral("CreateSession"));
      return Respond(message, options, 0, {{QStringLiteral("session_handle"), session_}});
    }
    if (member == QLatin1String("SelectDevices")) {
      const QVariantMap options = Map(args.value(1));
      // The choices are stored and logged before the session is checked, so the log shows a call
      // with a wrong handle too; its response is then 2. Start reads them later.
      types_ = options.value(QStringLiteral("types")).toUInt();
      persist_ = options.value(QStringLiteral("persist_mode")).toUInt();
      presented_ = options.value(QStringLiteral("restore_token")).toString();
      Log(QStringLiteral("SelectDevices types=%1 persist_mode=%2 restore_token=%3")
              .arg(types_)
              .arg(persist_)
              .arg(presented_));
      return Respond(message, options, OnSession(args) ? 0 : 2, {});
    }
    if (member == QLatin1String("Start")) {
      const QVariantMap options = Map(args.value(2));
      if (!OnSession(args)) return Respond(message, options, 2, {});
      // remove() is true only if the token was still in the set, and takes it out, so a token
      // works once. Say the first Start gave out restore-1: presenting it logs "Start restored"
      // and, with persist_mode 2, gives out restore-2; presenting restore-1 again logs "Start
      // asked".
      const bool restored = !presented_.isEmpty() && issued_.remove(presented_);
      Log(restored ? QStringLiteral("Start restored") : QStringLiteral("Start asked"));
      // A restored start shows no dialog, so --deny does not touch it. A refusal answers 1 and
      // leaves started_ as it was.
      if (!restored && deny_) {
        Log(QStringLiteral("Start denied"));
        return Respond(message, options, 1, {});
      }
      started_ = true;
      // The devices granted are exactly the types asked for, and clipboard_enabled tells whether
      // RequestClipboard came before this Start.
      QVariantMap results{{QStringLiteral("devices"), types_},
                          {QStringLiteral("clipboard_enabled"), clipboardRequested_}};
      // Only persist_mode 2 earns a token; for other values the results have no restore_token
      // entry.
      if (persist_ == 2) {
        const QString token = QStringLiteral("restore-%1").arg(++tokens_);
        issued_.insert(token);
        results.insert(QStringLiteral("restore_token"), token);
      }
      return Respond(message, options, 0, results);
    }
    if (member == QLatin1String("NotifyKeyboardKeysym")) {
      if (!started_ || !OnSession(args)) {
        Log(QStringLiteral("Keysym refused"));
        return Fail(message, QStringLiteral("org.freedesktop.portal.Error.Failed"));
      }
      // The keysym is logged in hexadecimal and the state in decimal: keysym 97 with state 1 gives
      // "Keysym 0x61 1".
      Log(QStringLiteral("Keysym 0x%1 %2").arg(args.value(2).toInt(), 0, 16).arg(args.value(3).toUInt()));
      return Reply(message, {});
    }
    return Fail(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
  }

  // Each clipboard call must name the current session. RequestClipboard is accepted before Start,
  // while the calls after it need a started session.
  bool Clipboard(const QDBusMessage& message, const QString& member, const QList<QVariant>& args) {
    if (!OnSession(args)) return Fail(message, QStringLiteral("org.freedesktop.portal.Error.Failed"));
    if (member == QLatin1String("RequestClipboard")) {
      clipboardRequested_ = true;
      Log(QStringLiteral("RequestClipboard"));
      return Reply(message, {});
    }
    if (!started_) return Fail(message, QStringLiteral("org.freedesktop.portal.Error.Failed"));
    if (member == QLatin1String("SetSelection")) {
      // The type list sits inside the options map and may itself still be undecoded, hence a Map
      // and then a List.
      ownTypes_ = List(Map(args.value(1)).value(QStringLiteral("mime_types")));
      Log(QStringLiteral("SetSelection [%1]").arg(ownTypes_.join(QLatin1Char(','))));
      // The reply goes out ahead of the signal, so the caller sees its call finish before it hears
      // of the new owner.
      Reply(message, {});
      OwnerChanged(ownTypes_, true);
      return true;
    }
    if (member == QLatin1String("SelectionRead")) {
      Log(QStringLiteral("SelectionRead %1").arg(args.value(1).toString()));
      int ends[2];
      if (pipe(ends) != 0) return Fail(message, QStringLiteral("org.freedesktop.portal.Error.Failed"));
      const QByteArray bytes = copied_.toUtf8();
      // The whole text goes into the pipe before the caller has the other end, so it must fit the
      // pipe's buffer; a longer one would block here with no reader.
      if (write(ends[1], bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size()) return false;
      // With the write end closed, the reader meets end of file right after the text.
      close(ends[1]);
      // QDBusUnixFileDescriptor holds a duplicate, so the original is closed here and the
      // duplicate travels with the reply.
      const QDBusUnixFileDescriptor fd(ends[0]);
      close(ends[0]);
      return Reply(message, {QVariant::fromValue(fd)});
    }
    if (member == QLatin1String("SelectionWrite")) {
      int ends[2];
      if (pipe(ends) != 0) return Fail(message, QStringLiteral("org.freedesktop.portal.Error.Failed"));
      // The read end stays open across calls, until SelectionWriteDone collects what the program
      // wrote.
      pasteEnd_ = ends[0];
      // Read once the write is done; a writer that keeps it open gives what it wrote.
      fcntl(pasteEnd_, F_SETFL, O_NONBLOCK);
      const QDBusUnixFileDescriptor fd(ends[1]);
      close(ends[1]);
      return Reply(message, {QVariant::fromValue(fd)});
    }
    if (member == QLatin1String("SelectionWriteDone")) {
      // Reading stops at end of file, or when the pipe is empty though its writer is still open,
      // because the descriptor does not block.
      QByteArray bytes;
      char buffer[256];
      ssize_t n;
      while (pasteEnd_ >= 0 && (n = read(pasteEnd_, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
      if (pasteEnd_ >= 0) close(pasteEnd_);
      // -1 means no paste is under way, so a further SelectionWriteDone reads and closes nothing.
      pasteEnd_ = -1;
      Log(args.value(2).toBool() ? QStringLiteral("Pasted ") + QString::fromUtf8(bytes)
                                 : QStringLiteral("Paste failed"));
      return Reply(message, {});
    }
    return Fail(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
  }

  // Each known member is answered first and then acted on, so the test's call returns without
  // waiting for the program to react.
  bool Control(const QDBusMessage& message, const QString& member, const QList<QVariant>& args) {
    if (member == QLatin1String("Copy")) {
      // The text is kept even before a session has started; only the signal is left out then, and
      // a later SelectionRead still delivers it.
      copied_ = args.value(0).toString();
      Reply(message, {});
      if (started_)
        OwnerChanged({QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")}, false);
      return true;
    }
    if (member == QLatin1String("Paste")) {
      Reply(message, {});
      if (started_) {
        // Only starts the paste. The program is to answer with SelectionWrite, fill the pipe and
        // call SelectionWriteDone, and that last call writes the "Pasted" line. Serials count up
        // from 1.
        QDBusMessage signal = QDBusMessage::createTargetedSignal(caller_, kPath, kClipboard,
                                                                 QStringLiteral("SelectionTransfer"));
        signal.setArguments({QVariant::fromValue(QDBusObjectPath(session_)),
                             QStringLiteral("text/plain;charset=utf-8"), ++serial_});
        bus_.send(signal);
      }
      return true;
    }
    if (member == QLatin1String("Revoke")) {
      Reply(message, {});
      // The signal comes from the session's own path, so it has to be built before session_ is
      // cleared. With no session open, Revoke does nothing beyond its reply.
      if (!session_.isEmpty()) {
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            caller_, session_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"));
        signal.setArguments({QVariantMap()});
        bus_.send(signal);
        Log(QStringLiteral("Revoked"));
        started_ = false;
        session_.clear();
      }
      return true;
    }
    return Fail(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
  }

  // The ours flag lets the program tell its own SetSelection from a copy made elsewhere through
  // Copy.
  void OwnerChanged(const QStringList& types, bool ours) {
    QDBusMessage signal = QDBusMessage::createTargetedSignal(caller_, kPath, kClipboard,
                                                             QStringLiteral("SelectionOwnerChanged"));
    signal.setArguments(
        {QVariant::fromValue(QDBusObjectPath(session_)),
         QVariantMap{{QStringLiteral("mime_types"), types}, {QStringLiteral("session_is_owner"), ours}}});
    bus_.send(signal);
  }

  bool OnSession(const QList<QVariant>& args) const {
    // The test for an empty session_ matters: a missing or mistyped handle gives an empty path,
    // which would otherwise equal session_ when no session is open.
    return !session_.isEmpty() && args.value(0).value<QDBusObjectPath>().path() == session_;
  }

  static QString Sender(const QDBusMessage& message) {
    // Drops the leading colon of the unique name and turns dots into underscores, since neither
    // may stand in an object path: ":1.42" becomes "1_42".
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
  }

  // The request object's reply, then its Response signal, as the portal sends them.
  bool Respond(const QDBusMessage& message, const QVariantMap& options, uint response,
               const QVariantMap& results) {
    // Made from the caller's name and handle_token, so the caller can listen on this path before
    // it makes the call and not miss the signal.
    const QString request =
        QStringLiteral("%1/request/%2/%3")
            .arg(kPath, Sender(message), options.value(QStringLiteral("handle_token")).toString());
    Reply(message, {QVariant::fromValue(QDBusObjectPath(request))});
    QDBusMessage signal = QDBusMessage::createTargetedSignal(message.service(), request,
                                                             QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
    // Response codes used here: 0 for success, 1 for a refused grant, 2 for a handle that is not
    // the current session.
    signal.setArguments({response, results});
    bus_.send(signal);
    return true;
  }

  bool Reply(const QDBusMessage& message, const QList<QVariant>& values) {
    bus_.send(message.createReply(values));
    return true;
  }

  bool Fail(const QDBusMessage& message, const QString& error) {
    // The error's text is just the member's name, which shows which call failed.
    bus_.send(message.createErrorReply(error, message.member()));
    return true;
  }

  void Log(const QString& line) {
    log_.write(line.toUtf8() + '\n');
    // Flushed line by line, so a test reading the log from another process sees each call at once.
    log_.flush();
  }

  QFile log_;
  const bool deny_, clipboard_;
  QDBusConnection bus_{QString()};
  // An empty session_ means that no session is open. presented_ is the restore token of the latest
  // SelectDevices, and copied_ the text SelectionRead hands out.
  QString session_, caller_, presented_, copied_;
  uint types_ = 0, persist_ = 0, tokens_ = 0, serial_ = 0;
  bool started_ = false, clipboardRequested_ = false;
  // Tokens given out and not yet used. They outlive a session but not this process, so a token
  // from an earlier run leads to "Start asked".
  QSet<QString> issued_;
  QStringList ownTypes_;
  int pasteEnd_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: wayland_fake_portal LOG [--deny] [--no-clipboard]\n");
    return 2;
  }
  FakePortal portal(args[1], args.contains(QStringLiteral("--deny")),
                    !args.contains(QStringLiteral("--no-clipboard")));
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The object is registered before the name is taken, so a client that waits for the name finds
  // the object ready. SubPath brings in calls to the session and request paths below kPath. Taking
  // the name fails if another process on this bus holds it.
  if (!bus.registerVirtualObject(kPath, &portal, QDBusConnection::SubPath) ||
      !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
    std::fprintf(stderr, "wayland_fake_portal: cannot take the portal's name\n");
    return 1;
  }
  return app.exec();
}
