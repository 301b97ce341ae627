#pragma once

#include <QString>
#include <curl/curl.h>

// The libcurl functions the FTP and HTTP clients call. The program does not
// link libcurl: its chain of libraries would load on every start, while only
// transfers need it, so it is loaded on first use and called through here.
struct CCurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// Loads the named libcurl and resolves the functions above. False, with the
// reason in error, when the library or one of the functions is missing. A
// library that loaded stays loaded for the rest of the process.
bool LoadCurlLibrary(const char* fileName, CCurlApi& api, QString& error);

// The process's libcurl, loaded and set up (curl_global_init) once, on the
// first call from any thread; nullptr when it cannot be loaded.
const CCurlApi* SharedCurl();
