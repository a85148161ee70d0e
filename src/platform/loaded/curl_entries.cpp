// The functions of libcurl that the desktop calls, as entries into the library opened with
// dlopen (loaded_library.h): the app does not link libcurl, so that it and the TLS, HTTP/2,
// IDN and other libraries that it needs load on the thread that first asks for them.
// Without the header's type-checking macros, which would stand in for the option setters.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <dlfcn.h>

#include <cstdarg>

#include "platform/loaded/loaded_library.h"

namespace tc {

LoadedLibrary& curlLibrary() {
  // Never destroyed: an entry may be called while the process ends.
  static LoadedLibrary* const library = new LoadedLibrary(TC_CURL_LIBRARY, [](void* handle) {
    // libcurl's global set-up, also done by each user of it before its first transfer
    // (initCurl, which counts it), is made here, off the thread that draws.
    if (auto init = reinterpret_cast<decltype(&::curl_global_init)>(
            ::dlsym(handle, "curl_global_init")))
      init(CURL_GLOBAL_DEFAULT);
  });
  return *library;
}

namespace {

/// An option setter's value, read as the type that the option's number says it takes.
template <class Handle, class Option, class Code>
Code setOption(Code (*real)(Handle, Option, ...), Code failed, Handle handle, Option option,
               va_list values) {
  if (!real) return failed;
  const long number = option;
  if (number < CURLOPTTYPE_OBJECTPOINT) return real(handle, option, va_arg(values, long));
  if (number < CURLOPTTYPE_FUNCTIONPOINT) return real(handle, option, va_arg(values, void*));
  if (number < CURLOPTTYPE_OFF_T) return real(handle, option, va_arg(values, void (*)()));
  if (number < CURLOPTTYPE_BLOB) return real(handle, option, va_arg(values, curl_off_t));
  return real(handle, option, va_arg(values, void*));
}

}  // namespace

}  // namespace tc

#define TC_CURL_ENTRY(type, name, failed, params, args)         \
  type name params {                                            \
    TC_LIBRARY_FUNCTION(tc::curlLibrary(), name);               \
    return real ? real args : failed;                           \
  }

TC_CURL_ENTRY(CURLcode, curl_global_init, CURLE_FAILED_INIT, (long flags), (flags))
TC_CURL_ENTRY(void, curl_free, void(), (void* p), (p))
TC_CURL_ENTRY(CURL*, curl_easy_init, nullptr, (), ())
TC_CURL_ENTRY(void, curl_easy_cleanup, void(), (CURL * curl), (curl))
TC_CURL_ENTRY(CURLcode, curl_easy_perform, CURLE_FAILED_INIT, (CURL * curl), (curl))
TC_CURL_ENTRY(CURLcode, curl_easy_pause, CURLE_FAILED_INIT, (CURL * handle, int bitmask),
              (handle, bitmask))
TC_CURL_ENTRY(const char*, curl_easy_strerror,
              tc::curlLibrary().loaded().error().c_str(), (CURLcode code), (code))
TC_CURL_ENTRY(CURLHcode, curl_easy_header, CURLHE_NOT_BUILT_IN,
              (CURL * easy, const char* name, size_t index, unsigned int origin, int request,
               struct curl_header** hout),
              (easy, name, index, origin, request, hout))
TC_CURL_ENTRY(struct curl_slist*, curl_slist_append, nullptr,
              (struct curl_slist * list, const char* data), (list, data))
TC_CURL_ENTRY(void, curl_slist_free_all, void(), (struct curl_slist * list), (list))
TC_CURL_ENTRY(CURLM*, curl_multi_init, nullptr, (), ())
TC_CURL_ENTRY(CURLMcode, curl_multi_cleanup, CURLM_BAD_HANDLE, (CURLM * multi), (multi))
TC_CURL_ENTRY(CURLMcode, curl_multi_add_handle, CURLM_BAD_HANDLE, (CURLM * multi, CURL* easy),
              (multi, easy))
TC_CURL_ENTRY(CURLMcode, curl_multi_remove_handle, CURLM_BAD_HANDLE,
              (CURLM * multi, CURL* easy), (multi, easy))
TC_CURL_ENTRY(CURLMcode, curl_multi_perform, CURLM_BAD_HANDLE, (CURLM * multi, int* running),
              (multi, running))
TC_CURL_ENTRY(CURLMcode, curl_multi_poll, CURLM_BAD_HANDLE,
              (CURLM * multi, struct curl_waitfd extra_fds[], unsigned int extra_nfds,
               int timeout_ms, int* ret),
              (multi, extra_fds, extra_nfds, timeout_ms, ret))
TC_CURL_ENTRY(CURLMcode, curl_multi_wakeup, CURLM_BAD_HANDLE, (CURLM * multi), (multi))
TC_CURL_ENTRY(CURLMsg*, curl_multi_info_read, nullptr, (CURLM * multi, int* queued),
              (multi, queued))
TC_CURL_ENTRY(CURLU*, curl_url, nullptr, (), ())
TC_CURL_ENTRY(void, curl_url_cleanup, void(), (CURLU * handle), (handle))
TC_CURL_ENTRY(CURLUcode, curl_url_set, CURLUE_BAD_HANDLE,
              (CURLU * handle, CURLUPart what, const char* part, unsigned int flags),
              (handle, what, part, flags))
TC_CURL_ENTRY(CURLUcode, curl_url_get, CURLUE_BAD_HANDLE,
              (CURLU * handle, CURLUPart what, char** part, unsigned int flags),
              (handle, what, part, flags))

/// An option setter's entry: its value is read as the type that the option takes.
#define TC_CURL_SETTER(type, name, failed, Handle, Option)                         \
  type name(Handle handle, Option option, ...) {                                   \
    TC_LIBRARY_FUNCTION(tc::curlLibrary(), name);                                  \
    va_list values;                                                                \
    va_start(values, option);                                                      \
    const type done = tc::setOption(real, failed, handle, option, values);         \
    va_end(values);                                                                \
    return done;                                                                   \
  }

TC_CURL_SETTER(CURLcode, curl_easy_setopt, CURLE_FAILED_INIT, CURL*, CURLoption)
TC_CURL_SETTER(CURLMcode, curl_multi_setopt, CURLM_UNKNOWN_OPTION, CURLM*, CURLMoption)

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  TC_LIBRARY_FUNCTION(tc::curlLibrary(), curl_easy_getinfo);
  va_list values;
  va_start(values, info);
  void* into = va_arg(values, void*);  // every item is written through a pointer
  va_end(values);
  return real ? real(curl, info, into) : CURLE_FAILED_INIT;
}
