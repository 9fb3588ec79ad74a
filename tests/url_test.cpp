#include <gtest/gtest.h>

#include "net/url.h"

namespace {

TEST(UrlTest, HostPortAndPath) {
    struct Case {
        Text url, host;
        int port;
        Text path;
    } cases[] = {
        {"http://api.fanyi.baidu.com/api/trans/vip/translate?appid=1&q=%61&sign=", "api.fanyi.baidu.com", 80,
         "/api/trans/vip/translate?appid=1&q=%61&sign="},
        {"http://Host:8080/x", "host", 8080, "/x"},
        {"http://example.com", "example.com", 80, "/"},
        {"HTTP://Example.COM:81", "example.com", 81, "/"},
        {"http://host:/x", "host", 80, "/x"},             // no digits: the default port, as WinInet reads it
        {"http://host:99999999999/x", "host", 80, "/x"},  // past the range: the same, never undefined
        {"https://host:0/x", "host", 443, "/x"},
        {"http://h:8:9/x", "h", 80, "/x"},  // the port is all that follows the first colon
        // A colon or slash after the authority belongs to the path.
        {"http://127.0.0.1:5000/a:b?next=/c:d", "127.0.0.1", 5000, "/a:b?next=/c:d"},
        // Host names that also occur inside the scheme.
        {"http://t/x", "t", 80, "/x"},
        {"http://HTTP:8/p/q", "http", 8, "/p/q"},
        // https: its own default port, and the authority one byte later.
        {"https://fanyi-api.baidu.com/api/trans/vip/translate?appid=1", "fanyi-api.baidu.com", 443,
         "/api/trans/vip/translate?appid=1"},
        {"HTTPS://Host:8443", "host", 8443, "/"},
        {"https://s/x", "s", 443, "/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(url_host(c.url), c.host) << c.url.view();
        EXPECT_EQ(url_port(c.url), c.port) << c.url.view();
        EXPECT_EQ(url_path(c.url), c.path) << c.url.view();
    }
}

TEST(UrlTest, OnlyHttpOrHttpsWithAHostIsAServiceUrl) {
    for (const char* good : {"https://fanyi-api.baidu.com/api/trans/vip/translate",
                             "http://api.fanyi.baidu.com/api/trans/vip/translate", "HTTP://127.0.0.1:8080/t",
                             "https://h:65535/p"})
        EXPECT_TRUE(usable_service_url(good)) << good;
    for (const char* bad : {"", "fanyi-api.baidu.com/api/trans/vip/translate", "ftp://h/p", "file:///etc/passwd",
                            "https://", "https:///p", "https://:443/p", "http://h:0/p", "http://h:65536/p",
                            "http://h:/p", "http://h:8x/p", "http://h:8:9/p", "http://user@h/p", "https://h/p?x=1",
                            "https://h/p#top", "https://h/a b", "https://h/\xE4\xBD\xA0", "https://h/p\r\n"})
        EXPECT_FALSE(usable_service_url(bad)) << bad;
}

TEST(UrlTest, HeaderBlockCarriesTheUrlAsReferer) {
    Text url = "http://api.fanyi.baidu.com/api/trans/vip/translate?appid=1&q=%E4%BD%A0";
    EXPECT_EQ(extra_header_block(url),
              Text("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
                   "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n"
                   "Referer: http://api.fanyi.baidu.com/api/trans/vip/translate?appid=1&q=%E4%BD%A0\r\n"
                   "Accept-Language: zh-cn\r\n"));
}

}  // namespace
