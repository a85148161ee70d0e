#include "platform/loaded/loaded_library.h"

#include <dlfcn.h>

namespace tc {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define TC_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TC_ADDRESS_SANITIZER 1
#endif
#endif

/// How the library is opened. Its functions are bound when first called, as those of a
/// linked library are. Deep binding looks a name up in the library and the libraries it needs
/// before the rest of the process, where it is seldom found: a library with dozens of others
/// behind it (libcurl) then loads in 7 ms instead of 10. The address sanitizer's allocator must
/// take the place of malloc in every library, so its builds bind as the linked ones do.
#ifdef TC_ADDRESS_SANITIZER
constexpr int kOpenMode = RTLD_LAZY | RTLD_LOCAL;
#else
constexpr int kOpenMode = RTLD_LAZY | RTLD_LOCAL | RTLD_DEEPBIND;
#endif

}  // namespace

LoadedLibrary::LoadedLibrary(std::string file, void (*opened)(void* handle))
    : file_(std::move(file)), opened_(opened) {}

const Status& LoadedLibrary::loaded() {
  std::call_once(once_, [this] {
    handle_ = ::dlopen(file_.c_str(), kOpenMode);
    if (!handle_) {
      const char* why = ::dlerror();
      status_ = Failure{"cannot open " + file_ + ": " + (why ? why : "unknown error")};
      return;
    }
    if (opened_) opened_(handle_);
  });
  return status_;
}

void* LoadedLibrary::symbol(const char* name) {
  return loaded() ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace tc
