#pragma once
#include <mutex>
#include <string>

#include "platform/result.h"

namespace tc {

/// A shared library that the desktop opens with dlopen instead of linking it, so that loading
/// it and the libraries it needs is not on the way to the first frame: it is loaded by the
/// first call that needs it, on whichever thread makes it, and the calls of other threads wait
/// for that load. The functions of the library that the app calls are defined beside it as
/// entries that call through `symbol` (curl_entries.cpp); an entry of a library that could not
/// be opened returns the library's own failure value.
class LoadedLibrary {
 public:
  /// `file`: the library's file name as the dynamic loader finds it (its soname). `opened`, if
  /// given, runs once the library is open, on the loading thread, with dlopen's handle.
  explicit LoadedLibrary(std::string file, void (*opened)(void* handle) = nullptr);
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  /// Loads the library if no thread has yet, or waits for the thread that is loading it:
  /// success, or the line that says why it cannot be opened.
  const Status& loaded();
  /// The named function of the library once it is loaded; nullptr when the library could
  /// not be opened or lacks it.
  void* symbol(const char* name);

 private:
  const std::string file_;
  void (*const opened_)(void* handle);
  std::once_flag once_;
  void* handle_ = nullptr;
  Status status_;
};

/// libcurl, with its global set-up made on the loading thread.
LoadedLibrary& curlLibrary();

/// A library's entry: the function `name` of `library`, of the type of the declaration in the
/// library's header, looked up once.
#define TC_LIBRARY_FUNCTION(library, name) \
  static const auto real = reinterpret_cast<decltype(&::name)>((library).symbol(#name))

}  // namespace tc
