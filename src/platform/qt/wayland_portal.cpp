// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_portal.h"

#include "platform/qt/wayland_portal_token.h"
#include "platform/session_env.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

namespace platform::wayland {
namespace {

// Types and exchanges clipboard data through xdg-desktop-portal, on a D-Bus connection of its own.
// Open checks that the portal offers a keyboard; Start then creates a session, asks for the
// clipboard and the keyboard, and waits for the user's grant. Calls that are answered by a later
// signal go through Request, which runs a nested event loop until OnResponse fills the record
// behind waiting_. session_ holds the handle from its creation until Forget, and clipboard signals
// for another handle are ignored. Ownership, offered types and our own bytes are shared between
// SetSelection, ReadSelection and the two clipboard slots.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kClipboard = QStringLiteral("org.freedesktop.portal.Clipboard");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

constexpr uint kKeyboard = 1;             // device type
constexpr uint kPersistUntilRevoked = 2;  // persist_mode
constexpr uint kPressed = 1, kReleased = 0;

// The session bus's address, never a launched one: an empty result means no portal.
QString SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    // Set at start where the session has no bus (platform/session_env.h).
    if (std::string_view(address) == kNoBusAddress) return {};
    return QString::fromLocal8Bit(address);
  }
  // Without the variable the usual socket is tried: a runtime directory of /run/user/1000 gives
  // unix:path=/run/user/1000/bus, but only if a socket is really there.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || *runtime != '/') return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  return QStringLiteral("unix:path=") + QString::fromStdString(socket);
}

QString ConnectionName() {
  static std::atomic<unsigned> counter{0};
  // Qt keeps connections by name and hands out the existing one for a known name. The counter
  // gives each session its own, so closing one does not cut another.
  return QStringLiteral("polyglotta-portal-%1").arg(++counter);
}

QStringList StringList(const QVariant& value) {
  // Qt leaves containers nested in a D-Bus message undecoded, as a QDBusArgument; a value that is
  // already decoded takes the plain conversion.
  if (value.canConvert<QDBusArgument>()) return qdbus_cast<QStringList>(value);
  return value.toStringList();
}

QVariantMap Map(const QVariant& value) {
  if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value);
  return value.toMap();
}

// A handle can come as an object path or as a plain string. Both become a string here, so that it
// can be compared with session_.
QString PathOrString(const QVariant& value) {
  if (value.canConvert<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
  return value.toString();
}

// Reads fd to its end, waiting at most timeoutMs in all.
std::optional<std::string> ReadAll(int fd, int timeoutMs) {
  std::string bytes;
  QElapsedTimer waited;
  waited.start();
  char buffer[4096];
  for (;;) {
    // The limit is for the whole read, not for each piece: with a timeout of 1000 and 300 ms gone,
    // poll gets 700. A writer that sends little by little cannot stretch it.
    const int left = timeoutMs - static_cast<int>(waited.elapsed());
    if (left <= 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    // The end of the data, once the writer has closed its side, is the only way to a result; what
    // was read before a timeout or an error is dropped.
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A pipe may take only part of the bytes, so the next write goes on from done.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

PortalSession::PortalSession(QDBusConnection bus) : bus_(std::move(bus)) {}

PortalSession::~PortalSession() {
  Close();
  // Close still needs the bus, so it runs first. The name is read before bus_ is replaced by an
  // empty connection, which drops our reference; disconnecting by name then drops the one that Qt
  // keeps.
  const QString name = bus_.name();
  bus_ = QDBusConnection(QString());
  QDBusConnection::disconnectFromBus(name);
}

std::unique_ptr<PortalSession> PortalSession::Open(std::string& missing) {
  const QString address = SessionBusAddress();
  if (address.isEmpty()) {
    missing = "a D-Bus session bus";
    return nullptr;
  }
  QDBusConnection bus = QDBusConnection::connectToBus(address, ConnectionName());
  if (!bus.isConnected()) {
    missing = "a D-Bus session bus that answers";
    QDBusConnection::disconnectFromBus(bus.name());
    return nullptr;
  }
  // From here on the destructor of portal disconnects the bus at each early return.
  std::unique_ptr<PortalSession> portal(new PortalSession(bus));
  const std::optional<uint> version = portal->Property(kRemoteDesktop, QStringLiteral("version"));
  if (!version) {
    missing = "xdg-desktop-portal's RemoteDesktop interface";
    return nullptr;
  }
  const std::optional<uint> types = portal->Property(kRemoteDesktop, QStringLiteral("AvailableDeviceTypes"));
  // The types are bits: 3 contains the keyboard bit, 2 does not and is refused.
  if (!types || !(*types & kKeyboard)) {
    missing = "a keyboard in xdg-desktop-portal's RemoteDesktop interface";
    return nullptr;
  }
  portal->remoteVersion_ = *version;
  // A missing clipboard interface is no failure: version 0 stands for it and the session can still
  // type.
  portal->clipboardVersion_ = portal->Property(kClipboard, QStringLiteral("version")).value_or(0);
  // Taken as whole messages: their arguments are decoded here.
  portal->bus_.connect(kService, kPath, kClipboard, QStringLiteral("SelectionOwnerChanged"), portal.get(),
                       SLOT(OnSelectionOwnerChanged(QDBusMessage)));
  portal->bus_.connect(kService, kPath, kClipboard, QStringLiteral("SelectionTransfer"), portal.get(),
                       SLOT(OnSelectionTransfer(QDBusMessage)));
  return portal;
}

// An absent interface, an error reply and a timeout all give nullopt, so the caller learns only
// that there is no usable value.
std::optional<uint> PortalSession::Property(const QString& interface, const QString& name) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  call.setArguments({interface, name});
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kRequestTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  bool ok = false;
  // Get wraps the value in a variant, which is unpacked first. ok tells a real 0 from a value that
  // does not convert to a number.
  const uint value = reply.arguments().first().value<QDBusVariant>().variant().toUInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Makes a call whose real answer comes later, as a Response signal on a request object; the direct
// reply only names that object. Gives the results on success, and nullopt when the call fails, the
// wait runs out or the response is not 0.
std::optional<QVariantMap> PortalSession::Request(const QString& interface, const QString& method,
                                                  QList<QVariant> arguments, QVariantMap options,
                                                  int timeoutMs) {
  // The request's object path follows from our bus name and the handle
  // token, so its Response is listened for before the call can cause it.
  const QString token = QStringLiteral("polyglotta%1").arg(++tokenCounter_);
  options.insert(QStringLiteral("handle_token"), token);
  // A bus name of :1.42 becomes 1_42, so with the token polyglotta7 the path ends in
  // /request/1_42/polyglotta7.
  QString sender = bus_.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
  const auto listen = [this](const QString& p) {
    bus_.connect(kService, p, kRequest, QStringLiteral("Response"), this,
                 SLOT(OnResponse(uint, QVariantMap)));
  };
  const auto unlisten = [this](const QString& p) {
    bus_.disconnect(kService, p, kRequest, QStringLiteral("Response"), this,
                    SLOT(OnResponse(uint, QVariantMap)));
  };
  Waiting waiting;
  // Points at a local variable, so every return below must clear it first; otherwise a late
  // OnResponse would write into a dead stack frame.
  waiting_ = &waiting;
  listen(path);

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
  arguments.append(options);
  call.setArguments(arguments);
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kRequestTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    unlisten(path);
    waiting_ = nullptr;
    return std::nullopt;
  }
  // Portals older than handle tokens answer on a path of their choosing.
  if (const QString given = PathOrString(reply.arguments().first()); !given.isEmpty() && given != path) {
    unlisten(path);
    path = given;
    listen(path);
  }
  // OnResponse can quit a loop only while waiting.loop is set, so an answer that is already here
  // must skip the loop, or it would run until the timeout.
  if (!waiting.answered) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    waiting.loop = &loop;
    timer.start(timeoutMs);
    // This loop also runs the thread's other events, so other slots of this object and clicks in
    // the program can come in before Request returns.
    loop.exec();
    waiting.loop = nullptr;
  }
  unlisten(path);
  waiting_ = nullptr;
  if (!waiting.answered) {
    // Withdraws a dialog the user did not answer in time.
    bus_.call(QDBusMessage::createMethodCall(kService, path, kRequest, QStringLiteral("Close")), QDBus::Block,
              kRequestTimeoutMs);
    return std::nullopt;
  }
  // In the portal protocol 0 means success. A dialog the user cancels gives another number and
  // ends like a timeout, without results.
  if (waiting.response != 0) return std::nullopt;
  return waiting.results;
}

void PortalSession::OnResponse(uint response, const QVariantMap& results) {
  // Only the first response counts; one that comes when nobody waits is dropped.
  if (!waiting_ || waiting_->answered) return;
  waiting_->answered = true;
  waiting_->response = response;
  waiting_->results = results;
  if (waiting_->loop) waiting_->loop->quit();
}

// Goes through the portal's fixed order: the session first, then clipboard and devices, and last
// the portal's own Start, which may ask the user. When a step after the first fails, Close drops
// the half-made session, so session_ is empty again and a later call can start afresh.
bool PortalSession::Start(const std::filesystem::path& tokenFile) {
  if (Started()) return true;
  // A click while the grant dialog waits finds a start under way.
  if (!session_.isEmpty()) return false;
  const QVariantMap created =
      Request(kRemoteDesktop, QStringLiteral("CreateSession"), {},
              {{QStringLiteral("session_handle_token"), QStringLiteral("polyglotta%1").arg(++tokenCounter_)}},
              kRequestTimeoutMs)
          .value_or(QVariantMap());
  // A failed request became an empty map above, so this one check covers both a failure and a
  // reply without a handle.
  const QString handle = PathOrString(created.value(QStringLiteral("session_handle")));
  if (handle.isEmpty()) return false;
  session_ = handle;
  bus_.connect(kService, session_, kSession, QStringLiteral("Closed"), this,
               SLOT(OnSessionClosed(QVariantMap)));
  const QDBusObjectPath session(session_);

  if (OffersClipboard()) {
    // Must come before Start; a portal that refuses it still types.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kClipboard, QStringLiteral("RequestClipboard"));
    call.setArguments({QVariant::fromValue(session), QVariantMap()});
    // The reply is not looked at: whether the clipboard came with the grant is read from
    // clipboard_enabled in the results of Start.
    bus_.call(call, QDBus::Block, kRequestTimeoutMs);
  }

  QVariantMap select{{QStringLiteral("types"), kKeyboard}};
  // The portal knows persist_mode and restore_token from version 2 of the interface on. A token
  // kept from an earlier grant lets it restore that grant without asking; an empty tokenFile means
  // none is read or kept.
  if (remoteVersion_ >= 2) {
    select.insert(QStringLiteral("persist_mode"), kPersistUntilRevoked);
    const std::string kept = tokenFile.empty() ? std::string() : ReadRestoreToken(tokenFile);
    if (!kept.empty()) select.insert(QStringLiteral("restore_token"), QString::fromStdString(kept));
  }
  if (!Request(kRemoteDesktop, QStringLiteral("SelectDevices"), {QVariant::fromValue(session)}, select,
               kRequestTimeoutMs)) {
    Close();
    return false;
  }
  const std::optional<QVariantMap> started =
      Request(kRemoteDesktop, QStringLiteral("Start"), {QVariant::fromValue(session), QString()}, {},
              kStartTimeoutMs);
  // A reply without devices counts as a granted keyboard, since the default is the keyboard bit; a
  // reply with devices 2 fails.
  if (!started || !(started->value(QStringLiteral("devices"), kKeyboard).toUInt() & kKeyboard)) {
    Close();
    return false;
  }
  started_ = true;
  clipboardEnabled_ = OffersClipboard() && started->value(QStringLiteral("clipboard_enabled")).toBool();
  // A restore token is good for one use, so the new one has to be stored for the next start.
  const QString token = started->value(QStringLiteral("restore_token")).toString();
  // A grant that cannot be kept only means the user is asked again next time.
  if (!token.isEmpty() && !tokenFile.empty()) WriteRestoreToken(tokenFile, token.toStdString());
  return true;
}

void PortalSession::Close() {
  // Makes a second Close do nothing, also after the portal itself has ended the session.
  if (session_.isEmpty()) return;
  if (bus_.isConnected())
    bus_.call(QDBusMessage::createMethodCall(kService, session_, kSession, QStringLiteral("Close")),
              QDBus::Block, kRequestTimeoutMs);
  Forget();
}

void PortalSession::Forget() {
  // Must come before session_ is cleared, since the signal was connected on that path.
  bus_.disconnect(kService, session_, kSession, QStringLiteral("Closed"), this,
                  SLOT(OnSessionClosed(QVariantMap)));
  session_.clear();
  started_ = false;
  clipboardEnabled_ = false;
  selectionTypes_.clear();
  ownsSelection_ = false;
  ownBytes_.clear();
  // Counted up and not reset, so that a serial taken before the session ended no longer matches.
  ++selectionSerial_;
}

void PortalSession::OnSessionClosed(const QVariantMap&) {
  // The user ended it (the desktop's indicator) or the portal went away.
  Forget();
}

bool PortalSession::SendKeysyms(const std::vector<std::uint32_t>& keysyms) {
  if (!Started()) return false;
  const QDBusObjectPath session(session_);
  // Sent without waiting in between, in order on the one connection; every
  // press is followed by its release in the same stream.
  std::vector<QDBusPendingCall> calls;
  calls.reserve(keysyms.size() * 2);
  for (const std::uint32_t sym : keysyms) {
    for (const uint state : {kPressed, kReleased}) {
      QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kRemoteDesktop,
                                                         QStringLiteral("NotifyKeyboardKeysym"));
      // The C++ types decide the D-Bus signature: the portal wants the keysym as a signed and the
      // state as an unsigned 32-bit number, hence the cast.
      call.setArguments({QVariant::fromValue(session), QVariantMap(), static_cast<int>(sym), state});
      calls.push_back(bus_.asyncCall(call, kRequestTimeoutMs));
    }
  }
  bool ok = true;
  // Every reply is waited for, even after an error, so no call is still open on return. One
  // refused event makes the result false although others may have arrived; an empty list gives
  // true.
  for (QDBusPendingCall& call : calls) {
    call.waitForFinished();
    ok = ok && !call.isError();
  }
  return ok;
}

void PortalSession::OnSelectionOwnerChanged(const QDBusMessage& signal) {
  const QList<QVariant> args = signal.arguments();
  if (args.size() < 2 || PathOrString(args[0]) != session_) return;
  const QVariantMap options = Map(args[1]);
  ownsSelection_ = options.value(QStringLiteral("session_is_owner")).toBool();
  // For our own selection SetSelection has already stored the types and bytes. When another
  // program takes over, its types replace ours and our bytes are no longer needed.
  if (!ownsSelection_) {
    selectionTypes_ = StringList(options.value(QStringLiteral("mime_types")));
    ownBytes_.clear();
  }
  // The serial counts our own changes too, while SelectionChanged is emitted only for those of
  // others.
  ++selectionSerial_;
  if (!ownsSelection_) emit SelectionChanged();
}

// Serves a paste of the selection we own: the portal names a type and a serial, SelectionWrite
// gives a descriptor to write to, and SelectionWriteDone reports the outcome under the same
// serial.
void PortalSession::OnSelectionTransfer(const QDBusMessage& signal) {
  const QList<QVariant> args = signal.arguments();
  if (args.size() < 3 || PathOrString(args[0]) != session_) return;
  const QDBusObjectPath session(session_);
  const QString mimeType = args[1].toString();
  const uint serial = args[2].toUInt();
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kClipboard, QStringLiteral("SelectionWrite"));
  call.setArguments({QVariant::fromValue(session), serial});
  bool written = false;
  {
    // The reply holds a copy of the descriptor: both go before the write is
    // reported done, so the reader sees the end of the data.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kRequestTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      const auto fd = reply.arguments().first().value<QDBusUnixFileDescriptor>();
      // Ownership may have passed on since the request was made, so it is checked again here. The
      // same ownBytes_ go out for each of the offered types.
      written = fd.isValid() && ownsSelection_ && selectionTypes_.contains(mimeType) &&
                WriteAll(fd.fileDescriptor(), ownBytes_);
    }
  }
  QDBusMessage done =
      QDBusMessage::createMethodCall(kService, kPath, kClipboard, QStringLiteral("SelectionWriteDone"));
  // Sent after a failure too, with written false, so that the portal can end the transfer.
  done.setArguments({QVariant::fromValue(session), serial, written});
  bus_.call(done, QDBus::Block, kRequestTimeoutMs);
}

std::optional<std::string> PortalSession::ReadSelection(const QString& mimeType) {
  if (!ClipboardEnabled()) return std::nullopt;
  // Our own selection is answered from memory. Through the portal the request would come back to
  // OnSelectionTransfer, which cannot run while this thread is blocked in the call.
  if (ownsSelection_) return selectionTypes_.contains(mimeType) ? std::optional(ownBytes_) : std::nullopt;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kClipboard, QStringLiteral("SelectionRead"));
  call.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), mimeType});
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kReadTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  const auto fd = reply.arguments().first().value<QDBusUnixFileDescriptor>();
  if (!fd.isValid()) return std::nullopt;
  // The descriptor belongs to the fd object, which closes it on return, so ReadAll leaves it open.
  // The call and the read each have their own kReadTimeoutMs, so together they can take twice
  // that.
  return ReadAll(fd.fileDescriptor(), kReadTimeoutMs);
}

bool PortalSession::SetSelection(const QStringList& mimeTypes, std::string bytes) {
  if (!ClipboardEnabled()) return false;
  // Stored before the call, so that an owner or transfer signal handled after it finds the new
  // types and bytes.
  ownsSelection_ = true;
  selectionTypes_ = mimeTypes;
  ownBytes_ = std::move(bytes);
  ++selectionSerial_;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kClipboard, QStringLiteral("SetSelection"));
  call.setArguments({QVariant::fromValue(QDBusObjectPath(session_)),
                     QVariantMap{{QStringLiteral("mime_types"), mimeTypes}}});
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kRequestTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace platform::wayland
