/*
 * Loads libcurl at run time and provides one shared table of its functions. LoadCurlLibrary fills
 * a table from a named library; SharedCurl calls it once, runs curl's global setup and keeps the
 * outcome, so a failed first attempt is not repeated.
 */
#include "CurlGlobal.h"

#include <dlfcn.h>

namespace {
template <typename Function>
bool resolveCurlFunction(void* library, const char* name, Function& function, QString& error) {
    // The pointer type is deduced from the table's field, so the cast gives each function its
    // declared signature.
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function) return true;
    error = QStringLiteral("The function %1 is missing from libcurl.").arg(QLatin1String(name));
    return false;
}
} // namespace

bool LoadCurlLibrary(const char* fileName, CCurlApi& api, QString& error) {
    error.clear();
    // RTLD_NOW resolves symbols here, so an unmet one fails this call and not a later transfer.
    void* library = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror forgets its message once read, so it is called only once.
        const char* reason = ::dlerror();
        error = QStringLiteral("libcurl could not be loaded: %1")
                    .arg(reason ? QString::fromLocal8Bit(reason) : QString::fromLocal8Bit(fileName));
        return false;
    }
    // Filled aside so that api changes only when complete. The chain stops at the first missing
    // function, which error then names.
    CCurlApi loaded;
    const bool resolved = resolveCurlFunction(library, "curl_global_init", loaded.global_init, error) &&
                          resolveCurlFunction(library, "curl_easy_init", loaded.easy_init, error) &&
                          resolveCurlFunction(library, "curl_easy_cleanup", loaded.easy_cleanup, error) &&
                          resolveCurlFunction(library, "curl_easy_reset", loaded.easy_reset, error) &&
                          resolveCurlFunction(library, "curl_easy_setopt", loaded.easy_setopt, error) &&
                          resolveCurlFunction(library, "curl_easy_getinfo", loaded.easy_getinfo, error) &&
                          resolveCurlFunction(library, "curl_easy_perform", loaded.easy_perform, error) &&
                          resolveCurlFunction(library, "curl_easy_strerror", loaded.easy_strerror, error) &&
                          resolveCurlFunction(library, "curl_slist_append", loaded.slist_append, error) &&
                          resolveCurlFunction(library, "curl_slist_free_all", loaded.slist_free_all, error);
    if (!resolved) {
        ::dlclose(library);
        return false;
    }
    // The library is not closed, since these pointers are valid only while it is loaded.
    api = loaded;
    return true;
}

const CCurlApi* SharedCurl() {
    // A static's initialisation runs once even when threads race to it, and
    // curl_global_init must run once before any other call.
    static const CCurlApi* const shared = []() -> const CCurlApi* {
        // Static, because the returned pointer outlives this lambda.
        static CCurlApi api;
        QString error;
        if (!LoadCurlLibrary("libcurl.so.4", api, error)) return nullptr;
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &api;
    }();
    return shared;
}
