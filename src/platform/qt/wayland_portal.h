// SPDX-License-Identifier: GPL-3.0-or-later
// A session of xdg-desktop-portal's RemoteDesktop interface on the user's
// session bus: keys sent as keysyms to whatever surface has the keyboard
// focus, and, where the portal offers its Clipboard interface, the
// clipboard seen and set without a focused window of ours.
//
// The user grants the session once, in the desktop's own dialog; the grant
// is kept as a restore token (wayland_portal_token.h) so later starts take
// it up without asking. The session is started when Glance is switched on
// and closed when it is switched off, so the desktop's "remote control"
// indicator shows only while Glance is on.
//
// The bus is the one named by DBUS_SESSION_BUS_ADDRESS, else the standard
// socket $XDG_RUNTIME_DIR/bus; without either, or with the start-up's
// no-bus address, no portal (no bus is ever launched for it). Portal requests answer through a Response
// signal; the calls here wait for it in a local event loop.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;

namespace platform::wayland {

class PortalSession final : public QObject {
  Q_OBJECT

 public:
  // How long a start may wait, the user's answer to the grant dialog included.
  static constexpr int kStartTimeoutMs = 120000;
  // How long any other request, and the first look at the portal, may take.
  static constexpr int kRequestTimeoutMs = 5000;
  // How long a clipboard read waits for the program that owns the selection.
  static constexpr int kReadTimeoutMs = 1000;

  // The portal when the session bus has one with a RemoteDesktop interface
  // that offers a keyboard; else null, with what is missing in `missing`
  // (English, for the standard error output). Nothing is started yet.
  static std::unique_ptr<PortalSession> Open(std::string& missing);
  ~PortalSession() override;

  // The portal offers its Clipboard interface.
  bool OffersClipboard() const { return clipboardVersion_ > 0; }

  // Creates and starts a session with the keyboard (and the clipboard where
  // offered), handing in the token kept in tokenFile and keeping the one the
  // portal gives back. False when the user refused, the portal failed, or it
  // took too long; nothing stays open then.
  bool Start(const std::filesystem::path& tokenFile);
  // Closes the session; keys and the portal's clipboard stop until the next Start.
  void Close();
  bool Started() const { return started_; }
  // The started session took the clipboard.
  bool ClipboardEnabled() const { return Started() && clipboardEnabled_; }

  // Presses and releases each keysym in order. False when no session runs
  // or the portal refused a key.
  bool SendKeysyms(const std::vector<std::uint32_t>& keysyms);

  // The clipboard of the started session. The mime types of the selection
  // as last announced; whether this session owns it.
  const QStringList& SelectionTypes() const { return selectionTypes_; }
  bool OwnsSelection() const { return ownsSelection_; }
  // Bumped whenever the selection changes owner or contents.
  std::uint64_t SelectionSerial() const { return selectionSerial_; }
  // Reads the selection in mimeType; nullopt when it cannot be read.
  std::optional<std::string> ReadSelection(const QString& mimeType);
  // Makes this session the owner, offering the bytes in mimeTypes; an
  // empty list offers nothing, which leaves no text to paste.
  bool SetSelection(const QStringList& mimeTypes, std::string bytes);

 signals:
  // Another program made a new selection in the started session.
  void SelectionChanged();

 private slots:
  void OnResponse(uint response, const QVariantMap& results);
  void OnSessionClosed(const QVariantMap& details);
  void OnSelectionOwnerChanged(const QDBusMessage& signal);
  void OnSelectionTransfer(const QDBusMessage& signal);

 private:
  explicit PortalSession(QDBusConnection bus);
  // Calls a portal method whose last argument is its options and waits for
  // its Response; the results on success, nullopt otherwise.
  std::optional<QVariantMap> Request(const QString& interface, const QString& method,
                                     QList<QVariant> arguments, QVariantMap options, int timeoutMs);
  std::optional<uint> Property(const QString& interface, const QString& name);
  void Forget();

  QDBusConnection bus_;
  uint remoteVersion_ = 0;
  uint clipboardVersion_ = 0;
  QString session_;       // object path of the session, empty when none
  bool started_ = false;  // the session's Start succeeded
  bool clipboardEnabled_ = false;
  QStringList selectionTypes_;
  bool ownsSelection_ = false;
  std::string ownBytes_;
  std::uint64_t selectionSerial_ = 0;
  unsigned tokenCounter_ = 0;
  // The request whose Response the local event loop waits for.
  struct Waiting {
    QEventLoop* loop = nullptr;
    bool answered = false;
    uint response = 2;
    QVariantMap results;
  };
  Waiting* waiting_ = nullptr;
};

}  // namespace platform::wayland
