// Address helpers: bases, combining with folding of "..", full addresses, schemes and parts.
#include "html/base/Urls.h"

#include <gtest/gtest.h>

using namespace velmoran;

TEST(Urls, BaseDropsTheQueryAndTheLastSegment)
{
    EXPECT_EQ(GetBase("http://h/a/b.htm?x=1/2"), "http://h/a/");
    EXPECT_EQ(GetBase(" http://h "), "http://h/");
    EXPECT_EQ(GetBase("dir/page.htm"), "dir/");
    EXPECT_EQ(GetBase("page.htm"), "page.htm/");
}

TEST(Urls, CombineFoldsDotsAndHandlesRootedAddresses)
{
    EXPECT_EQ(CombineUrl("http://h/a/b/", "../c.htm"), "http://h/a/c.htm");
    EXPECT_EQ(CombineUrl("http://h/a/b", "c.htm"), "http://h/a/b/c.htm");
    EXPECT_EQ(CombineUrl("http://h/a/b/", "/x/y.htm"), "http://h/x/y.htm");
    EXPECT_EQ(CombineUrl("http://h/a/b/", "//other/z.htm"), "http://other/z.htm");
    EXPECT_EQ(CombineUrl("http://h", "./p/./q.htm"), "http://h/p/q.htm");
    EXPECT_EQ(CombineUrl("http://h/a/", "../../../x.htm"), "http://h/x.htm");  // never above the host
    EXPECT_EQ(CombineUrl("file:///C|/dir/", "//srv/f.htm"), "file://///srv/f.htm");
    EXPECT_EQ(CombineUrl("file:///home/u/", "../v/p.htm"), "file:///home/v/p.htm");
}

TEST(Urls, FullAddressesAndSchemes)
{
    EXPECT_FALSE(IsFullUrl("page.htm#teil"));
    EXPECT_TRUE(IsFullUrl("http://h/x"));
    EXPECT_FALSE(IsFullUrl("dir/http://h"));
    EXPECT_TRUE(IsFullUrl("MailTo:someone@example.org"));
    EXPECT_FALSE(IsFullUrl("page.htm?to=http://h"));
    EXPECT_EQ(GetProtocol("HTTP://h/x?y"), "http");
    EXPECT_EQ(GetProtocol("mailto:a@b"), "mailto");
    EXPECT_EQ(GetProtocol("/abs/path"), "http");
    EXPECT_EQ(GetProtocol("rel/path"), "");
}

TEST(Urls, PartsOfAnAddress)
{
    UrlParts u = ParseUrl("ftp://u@host:21/dir/f");
    EXPECT_EQ(u.Protocol, "ftp");
    EXPECT_EQ(u.User, "u");
    EXPECT_EQ(u.Password, "");
    EXPECT_EQ(u.Host, "host");
    EXPECT_EQ(u.Port, "21");
    EXPECT_EQ(u.Path, "/dir/f");
    u = ParseUrl("ftp://u:secret@host/");
    EXPECT_EQ(u.User, "u");
    EXPECT_EQ(u.Password, "secret");
    EXPECT_EQ(u.Host, "host");
    EXPECT_EQ(u.Port, "");
    u = ParseUrl("http:page.htm");
    EXPECT_EQ(u.Protocol, "http");
    EXPECT_EQ(u.Path, "page.htm");
    EXPECT_EQ(u.Host, "");
    u = ParseUrl("/abs/x.htm");
    EXPECT_EQ(u.Protocol, "http");
    EXPECT_EQ(u.Path, "/abs/x.htm");
    u = ParseUrl("host.example:8080");
    EXPECT_EQ(u.Host, "host.example");
    EXPECT_EQ(u.Port, "8080");
    u = ParseUrl("");
    EXPECT_EQ(u.Protocol + u.Host + u.Path, "");
}

// "/" alone is the base path of a page in the root folder: every helper takes it, and a style
// sheet's address combined with it stays in the root folder.
TEST(Urls, TheRootFolder)
{
    const UrlParts u = ParseUrl("/");
    EXPECT_EQ(u.Protocol, "http");
    EXPECT_EQ(u.Host + u.Port + u.User + u.Path, "");
    EXPECT_EQ(GetProtocol("/"), "http");
    EXPECT_EQ(GetBase("/"), "/");
    EXPECT_EQ(CombineUrl("/", "stil.css"), "/stil.css");
    EXPECT_EQ(CombineUrl("/", "../stil.css"), "/stil.css");
    EXPECT_EQ(CombineUrl("/", "/a/stil.css"), "/a/stil.css");
    EXPECT_EQ(CombineUrl("/", "//h/stil.css"), "http://h/stil.css");
    EXPECT_EQ(ParseUrl("//h/x").Host, "h");
}

TEST(Urls, NthOccurrenceFromEitherEnd)
{
    EXPECT_EQ(PosX("/", "a/b/c/d", 1), 2);
    EXPECT_EQ(PosX("/", "a/b/c/d", 3), 6);
    EXPECT_EQ(PosX("/", "a/b/c/d", 4), 0);
    EXPECT_EQ(PosX("/", "a/b/c/d", -1), 6);
    EXPECT_EQ(PosX("/", "a/b/c/d", -3), 2);
    EXPECT_EQ(PosX("/", "a/b/c/d", -4), 0);
    EXPECT_EQ(PosX("/", "/x", -1), 1);
    EXPECT_EQ(PosX("/", "a/b", 0), 0);
}
