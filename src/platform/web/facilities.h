#pragma once
#include <string>
#include <string_view>

#include "platform/services.h"
#include "platform/storage.h"

namespace tc {

/// Opens links in a new tab of the browser. A browser lets a page open one only while it
/// handles the user's own tap, so the page keeps a link it could not open and opens it as
/// that tap ends (web/shell.js).
class WebBrowser : public Browser {
 public:
  void open(const std::string& url) override;
};

/// Whether the browser says it is online; --offline makes it never so.
class WebNetwork : public Network {
 public:
  explicit WebNetwork(bool forcedOffline) : forcedOffline_(forcedOffline) {}
  bool available() const override;

 private:
  bool forcedOffline_;
};

/// The app's storage in the browser's persistent storage: FileStorage's files, with its
/// rules, in a folder that the page keeps in IndexedDB (mounted and read back before the app
/// starts, web/shell.js). Every write that succeeded is written through.
class PersistedStorage : public FileStorage {
 public:
  using FileStorage::FileStorage;
  Status writeText(const std::string& name, std::string_view text) override;
};

}  // namespace tc
