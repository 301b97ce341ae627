/*
 * Loads libcurl by file name at run time and checks that the function table and the error text
 * agree: a load that works fills the table and leaves the text empty, and one that fails does the
 * reverse. The shared table is then used on a real handle, without starting a transfer.
 */
#include "CurlGlobal.h"

#include <gtest/gtest.h>

TEST(CurlGlobal, LoadsLibcurlOrSaysWhyNot) {
    struct Case {
        const char* fileName;
        bool loads;
        const char* errorStart;
    } const cases[] = {
        {"libcurl.so.4", true, nullptr},
        {"libtessary-no-such-curl.so.4", false, "libcurl could not be loaded: "},
        // A library that loads but is not libcurl.
        {"libc.so.6", false, "The function curl_global_init is missing from libcurl."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        CCurlApi api;
        QString error;
        EXPECT_EQ(LoadCurlLibrary(c.fileName, api, error), c.loads);
        EXPECT_EQ(error.isEmpty(), c.loads);
        if (c.errorStart) {
            EXPECT_TRUE(error.startsWith(QLatin1String(c.errorStart))) << error.toStdString();
        }
        // A failed load leaves nothing half resolved.
        EXPECT_EQ(api.global_init != nullptr, c.loads);
        EXPECT_EQ(api.slist_free_all != nullptr, c.loads);
    }
}

TEST(CurlGlobal, SharedLibraryIsSetUpOnceAndUsable) {
    const CCurlApi* curl = SharedCurl();
    ASSERT_NE(curl, nullptr);
    // A second call must hand back the same table, so callers may keep the pointer and compare it.
    EXPECT_EQ(SharedCurl(), curl);
    CURL* handle = curl->easy_init();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(curl->easy_setopt(handle, CURLOPT_URL, "http://127.0.0.1:1/"), CURLE_OK);
    curl->easy_cleanup(handle);
    EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");
}
