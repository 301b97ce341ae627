#pragma once

#include <curl/curl.h>

// libcurl's global set-up, done once for every client of the process.
inline void InitialiseCurlOnce() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}
