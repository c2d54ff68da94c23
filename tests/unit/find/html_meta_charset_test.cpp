/*
 * Checks how a charset label is found in a page's own markup and in a Content-Type value.
 * MetaCharset scans only the head of the page, up to kCharsetScanBytes, and passes over comments
 * and other tags' values. CharsetOfContentType takes the parameter out of a value such as the one
 * in an http-equiv tag's content. Both return the label as it was written, case included, or
 * nullopt.
 */
#include "find/html_meta_charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kembro {
namespace {

TEST(MetaCharset, FindsThePagesOwnDeclaration) {
  struct Case {
    const char* name;
    std::string html;
    std::optional<std::string> label;
  };
  // The 40000-byte script must still fit into the scanned part. In the case after it, blanks fill
  // that part exactly, so the declaration starts just past its end.
  const Case cases[] = {
      {"meta charset", "<html><head><meta charset=\"koi8-r\">", "koi8-r"},
      {"meta charset unquoted, self-closing", "<META CHARSET=utf-8/>", "utf-8"},
      {"http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
       "windows-1251"},
      {"http-equiv after content", "<meta content='text/html;charset = \"Shift_JIS\"' http-equiv=content-type>",
       "Shift_JIS"},
      {"content without http-equiv says nothing", "<meta name=x content=\"charset=koi8-r\">", std::nullopt},
      {"the first declaration wins", "<meta charset=big5><meta charset=gbk>", "big5"},
      {"commented out", "<!-- <meta charset=koi8-r> --><meta charset=gbk>", "gbk"},
      {"inside another tag's value", "<a title='<meta charset=koi8-r>'><meta charset=gbk>", "gbk"},
      {"the XML declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><html>", "ISO-8859-2"},
      {"after long head contents", "<script>" + std::string(40000, 'x') + "</script><meta charset=euc-kr>",
       "euc-kr"},
      {"beyond the scanned head", std::string(kCharsetScanBytes, ' ') + "<meta charset=euc-kr>", std::nullopt},
      {"an unterminated tag", "<meta charset=koi8-r", std::nullopt},
      {"none", "<p>text</p>", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MetaCharset(c.html), c.label);
  }
}

TEST(CharsetOfContentType, ExtractsTheParameter) {
  struct Case {
    const char* contentType;
    std::optional<std::string> label;
  };
  // An opening quote without its partner gives no label, nor does an empty value. A longer name
  // such as "charsetx" is passed over and the search goes on to the next parameter.
  const Case cases[] = {
      {"text/html; charset=utf-8", "utf-8"}, {"text/html;CHARSET=koi8-r; x=y", "koi8-r"},
      {"text/html; charset=\"gbk\"", "gbk"}, {"text/html; charset='big5", std::nullopt},
      {"text/html; charsetx; charset=euc-jp", "euc-jp"}, {"text/html", std::nullopt},
      {"text/html; charset=", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetOfContentType(c.contentType), c.label) << c.contentType;
}

}  // namespace
}  // namespace kembro
