#include "core/plist/property_list.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::plist {

// Failure messages show values as the XML they are written as.
void PrintTo(const Value& value, std::ostream* out) {
    *out << "\n" << writeXmlPropertyList(value);
}

namespace {

using namespace std::string_literals;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

Value str(std::string text) {
    return Value::ofString(std::move(text));
}
Value integer(int64_t value) {
    return Value::ofInteger(value);
}
Value real(double value) {
    return Value::ofReal(value);
}
Value date(double seconds) {
    return Value::ofDate(seconds);
}
Value data(std::string bytes) {
    return Value::ofData(std::move(bytes));
}
Value array(std::initializer_list<Value> items) {
    return Value::ofArray(Array(items));
}
Value dict(std::initializer_list<std::pair<std::string, Value>> entries) {
    Dictionary result;
    for (const auto& [key, value] : entries)
        result.set(key, value);
    return Value::ofDictionary(std::move(result));
}

std::string document(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" +
           std::string(body) + "\n</plist>\n";
}

std::string nested(size_t depth) {
    std::string xml;
    for (size_t i = 0; i < depth; ++i)
        xml += "<array>";
    for (size_t i = 0; i < depth; ++i)
        xml += "</array>";
    return document(xml);
}

TEST(PropertyList, ReadsXmlValues) {
    const struct {
        const char* name;
        std::string body;
        Value expected;
    } cases[] = {
        {"string", "<string>Hello</string>", str("Hello")},
        {"whitespace in a string is kept", "<string>  two\n lines\t</string>",
         str("  two\n lines\t")},
        {"empty string", "<string/>", str("")},
        {"string with nothing in it", "<string></string>", str("")},
        {"the five entities", "<string>&amp; &lt;a&gt; &quot;b&quot; &apos;c&apos;</string>",
         str("& <a> \"b\" 'c'")},
        {"character references", "<string>&#65;&#x42;&#x1F600;&#0;</string>",
         str("AB\xF0\x9F\x98\x80"s + '\0')},
        {"CDATA", "<string>x<![CDATA[<not a tag> & ]]>y</string>", str("x<not a tag> & y")},
        {"comment inside text", "<string>a<!-- note -->b</string>", str("ab")},
        {"integer", "<integer>42</integer>", integer(42)},
        {"integer with blanks and sign", "<integer> -7 </integer>", integer(-7)},
        {"integer with plus", "<integer>+3</integer>", integer(3)},
        {"hexadecimal integer", "<integer>0x1F</integer>", integer(31)},
        {"smallest integer", "<integer>-9223372036854775808</integer>",
         integer(std::numeric_limits<int64_t>::min())},
        {"largest integer", "<integer>9223372036854775807</integer>",
         integer(std::numeric_limits<int64_t>::max())},
        {"real", "<real>1.5</real>", real(1.5)},
        {"real in exponent form", "<real>1e300</real>", real(1e300)},
        {"real written as integer", "<real> 2 </real>", real(2)},
        {"nan", "<real>nan</real>", real(kNaN)},
        {"infinity", "<real>+infinity</real>", real(kInfinity)},
        {"negative infinity", "<real>-infinity</real>", real(-kInfinity)},
        {"true", "<true/>", Value::ofBoolean(true)},
        {"false spelled open and closed", "<false></false>", Value::ofBoolean(false)},
        {"date", "<date>2012-12-24T18:00:00Z</date>", date(378064800)},
        {"date with a fraction", "<date>2001-01-01T00:00:00.5Z</date>", date(0.5)},
        {"date before the reference", "<date>2000-12-31T23:59:59.75Z</date>", date(-0.25)},
        {"date with an offset", "<date>2001-01-01T01:00:00+01:00</date>", date(0)},
        {"date as seconds", "<date>1e+300</date>", date(1e300)},
        {"data over lines", "<data>\n\tSGVs\n\tbG8=\n\t</data>", data("Hello")},
        {"empty data", "<data/>", data("")},
        {"empty array", "<array/>", array({})},
        {"empty dict", "<dict></dict>", dict({})},
        {"array",
         "<array>\n<string>a</string>\n<!-- between -->\n<integer>1</integer>\n<array/>\n</array>",
         array({str("a"), integer(1), array({})})},
        {"dict", "<dict><key>a &amp; b</key><true/><key/><string>x</string></dict>",
         dict({{"a & b", Value::ofBoolean(true)}, {"", str("x")}})},
        {"a repeated key takes the later value",
         "<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>",
         dict({{"k", integer(2)}})},
    };
    for (const auto& c : cases) {
        const Result<Value> read = readPropertyList(document(c.body));
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.error().message;
        EXPECT_EQ(*read, c.expected) << c.name;
    }
}

TEST(PropertyList, ReadsABundleInfoPlist) {
    const std::string info = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- written by hand -->
<dict>
	<key>CFBundleIdentifier</key>
	<string>com.example.Clock</string>
	<key>CFBundleName</key>
	<string>Clock &amp; Alarm</string>
	<key>CFBundleURLTypes</key>
	<array>
		<dict>
			<key>CFBundleURLName</key>
			<string>Clock URL</string>
			<key>CFBundleURLSchemes</key>
			<array>
				<string>clock</string>
				<string>alarm</string>
			</array>
		</dict>
	</array>
	<key>LSUIElement</key>
	<true/>
	<key>NSHumanReadableCopyright</key>
	<string><![CDATA[(c) <Someone>]]></string>
	<key>LSMinimumSystemVersion</key>
	<string></string>
</dict>
</plist>
)";
    const Result<Value> read = readPropertyList(info);
    ASSERT_TRUE(read.ok()) << read.error().message;
    const Value expected = dict({
        {"CFBundleIdentifier", str("com.example.Clock")},
        {"CFBundleName", str("Clock & Alarm")},
        {"CFBundleURLTypes",
         array({dict({{"CFBundleURLName", str("Clock URL")},
                      {"CFBundleURLSchemes", array({str("clock"), str("alarm")})}})})},
        {"LSUIElement", Value::ofBoolean(true)},
        {"NSHumanReadableCopyright", str("(c) <Someone>")},
        {"LSMinimumSystemVersion", str("")},
    });
    EXPECT_EQ(*read, expected);
    // Keys keep the order of the file.
    std::vector<std::string> keys;
    for (const auto& entry : *read->asDictionary())
        keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "CFBundleIdentifier", "CFBundleName", "CFBundleURLTypes", "LSUIElement",
                        "NSHumanReadableCopyright", "LSMinimumSystemVersion"}));
}

TEST(PropertyList, ReadsOtherEncodingsAndBareValues) {
    // UTF-16 with a byte order mark.
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : std::u16string(u"<plist><string>h\u00e9</string></plist>")) {
        utf16 += char(unit & 0xFF);
        utf16 += char(unit >> 8);
    }
    const Result<Value> fromUtf16 = readPropertyList(utf16);
    ASSERT_TRUE(fromUtf16.ok()) << fromUtf16.error().message;
    EXPECT_EQ(*fromUtf16, str("h\xC3\xA9"));

    // A UTF-8 byte order mark, and bytes that are not UTF-8, which become U+FFFD.
    const Result<Value> badUtf8 =
        readPropertyList("\xEF\xBB\xBF<plist><string>a\xFF</string></plist>");
    ASSERT_TRUE(badUtf8.ok()) << badUtf8.error().message;
    EXPECT_EQ(*badUtf8, str("a\xEF\xBF\xBD"));

    // A value without the <plist> element around it.
    const Result<Value> bare =
        readPropertyList("<?xml version=\"1.0\"?>\n<array><true/></array>\n");
    ASSERT_TRUE(bare.ok()) << bare.error().message;
    EXPECT_EQ(*bare, array({Value::ofBoolean(true)}));
}

TEST(PropertyList, RefusesBrokenXmlSayingWhatAndWhere) {
    const struct {
        const char* name;
        std::string xml;
        std::string message;
    } cases[] = {
        {"empty file", "", "line 1: the file holds no property list"},
        {"unclosed dict at the end", "<plist version=\"1.0\">\n<dict>\n<key>a</key>\n<true/>\n",
         "line 2: <dict> is not closed"},
        {"unclosed string", document("<string>abc"),
         "line 4: </plist> where </string> of line 3 belongs"},
        {"crossed tags", document("<array>\n<string>a</array>"),
         "line 4: </array> where </string> of line 4 belongs"},
        {"key without value", document("<dict>\n<key>a</key>\n</dict>"),
         "line 4: key \"a\" has no value"},
        {"key followed by a key", document("<dict><key>a</key><key>b</key><true/></dict>"),
         "key \"a\" has no value"},
        {"value without key", document("<dict><string>a</string></dict>"),
         "<string> where a <key> belongs in <dict> of line 3"},
        {"two top values", document("<string>a</string>\n<string>b</string>"),
         "line 4: <plist> holds more than one value"},
        {"no top value", document(""), "<plist> holds no value"},
        {"bad base64", document("<data>abc</data>"),
         "line 3: <data> holds \"abc\", which is not base64"},
        {"bad integer", document("<integer>12x</integer>"),
         "<integer> holds \"12x\", which is not a 64-bit integer"},
        {"control character in the excerpt", document("<integer>1\x17</integer>"),
         "<integer> holds \"1\\x17\", which is not a 64-bit integer"},
        {"integer out of range", document("<integer>9223372036854775808</integer>"),
         "which is not a 64-bit integer"},
        {"empty integer", document("<integer/>"), "which is not a 64-bit integer"},
        {"bad real", document("<real>1.5.5</real>"), "which is not a real number"},
        {"bad date", document("<date>2012-13-01T00:00:00Z</date>"), "which is not a date"},
        {"date without a zone", document("<date>2012-12-01T00:00:00</date>"),
         "which is not a date"},
        {"nesting of 300", nested(300), "nest deeper than 256"},
        {"unknown element", document("<dict><key>a</key><foo/></dict>"), "unknown element <foo>"},
        {"key outside a dict", document("<key>a</key>"), "<key> outside a <dict>"},
        {"unknown entity", document("<string>&nbsp;</string>"), "unknown entity &nbsp;"},
        {"reference to a surrogate", document("<string>&#xD800;</string>"),
         "&#xD800; is not a Unicode character"},
        {"bare ampersand", document("<string>a & b</string>"), "an '&' that starts no reference"},
        {"element inside a string", document("<string>a<b/></string>"),
         "<string> of line 3 holds an element"},
        {"text between elements", document("<array>hello</array>"), "unexpected text \"hello"},
        {"text inside true", document("<true>yes</true>"), "<true> holds \"yes\""},
        {"content after the end", document("<true/>") + "<true/>",
         "unexpected \"<true/>\" after the property list"},
        {"unclosed comment", document("<!-- <true/>"), "a comment is not closed"},
        {"unclosed CDATA", document("<string><![CDATA[abc</string>"),
         "a CDATA section is not closed"},
    };
    for (const auto& c : cases) {
        const Result<Value> read = readPropertyList(c.xml);
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_NE(read.error().message.find(c.message), std::string::npos)
            << c.name << ": " << read.error().message;
    }
}

TEST(PropertyList, NestingUpToTheLimitReads) {
    EXPECT_TRUE(readPropertyList(nested(kMaxDepth)).ok());
    EXPECT_FALSE(readPropertyList(nested(kMaxDepth + 1)).ok());
    // Far deeper input is refused as quickly, without exhausting the stack.
    EXPECT_FALSE(readPropertyList(nested(100000)).ok());
}

// ---- Binary property lists --------------------------------------------------------------

// Lays out objects (given as their bytes) into a "bplist00" file: header, objects, offset
// table and trailer. Offsets take `offsetSize` bytes; references inside the objects are
// written by the test with the reference size given here.
struct BinaryPlist {
    std::vector<std::string> objects;
    uint8_t offsetSize = 1;
    uint8_t referenceSize = 1;
    uint64_t top = 0;

    static std::string bigEndian(uint64_t value, size_t width) {
        std::string bytes;
        for (size_t i = width; i-- > 0;)
            bytes += char(value >> (8 * i) & 0xFF);
        return bytes;
    }

    std::string bytes() const {
        std::string file = "bplist00";
        std::string table;
        for (const std::string& object : objects) {
            table += bigEndian(file.size(), offsetSize);
            file += object;
        }
        const size_t tableOffset = file.size();
        file += table;
        file += std::string(6, '\0');
        file += char(offsetSize);
        file += char(referenceSize);
        file += bigEndian(objects.size(), 8) + bigEndian(top, 8) + bigEndian(tableOffset, 8);
        return file;
    }
};

TEST(PropertyList, ReadsBinaryPropertyLists) {
    BinaryPlist plist;
    plist.objects = {
        "\xD8\x01\x02\x03\x04\x05\x06\x07\x08"  // dict: 8 keys, then 8 values
        "\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"s,
        "\x54name",
        "\x55"
        "count",
        "\x55ratio",
        "\x52on",
        "\x54list",
        "\x58greeting",
        "\x54when",
        "\x55"
        "bytes",
        "\x53"
        "Ann",
        "\x10\x07"s,                                                      // 1-byte integer 7
        "\x23\x3F\xE0\x00\x00\x00\x00\x00\x00"s,                          // 8-byte real 0.5
        "\x09",                                                           // true
        "\xA3\x11\x12\x13"s,                                              // array of three
        "\x67\x00\x68\x00\xE9\x00\x6C\x00\x6C\x00\x6F\xD8\x3D\xDE\x00"s,  // UTF-16 "héllo😀"
        "\x33\x41\xB6\x88\xCF\xA0\x00\x00\x00"s,  // date 2012-12-24T18:00:00Z
        "\x42\x00\xFF"s,                          // data
        "\x11\x01\x2C"s,                          // 2-byte integer 300
        "\x22\x3F\xC0\x00\x00"s,                  // 4-byte real 1.5
        "\x13\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE"s,  // 8-byte integer -2
    };
    const Result<Value> read = readPropertyList(plist.bytes());
    ASSERT_TRUE(read.ok()) << read.error().message;
    const Value expected = dict({
        {"name", str("Ann")},
        {"count", integer(7)},
        {"ratio", real(0.5)},
        {"on", Value::ofBoolean(true)},
        {"list", array({integer(300), real(1.5), integer(-2)})},
        {"greeting", str("h\xC3\xA9llo\xF0\x9F\x98\x80")},
        {"when", date(378064800)},
        {"bytes", data("\x00\xFF"s)},
    });
    EXPECT_EQ(*read, expected);
}

TEST(PropertyList, ReadsLongCountsWideReferencesAndSharedObjects) {
    // A string of 20 characters needs a count object; 300 objects need 2-byte offsets and
    // references; the array refers to one string twice.
    BinaryPlist plist;
    plist.offsetSize = 2;
    plist.referenceSize = 2;
    plist.objects.push_back("\xA2\x01\x2B\x01\x2B"s);  // [object 299, object 299]
    for (int i = 1; i < 299; ++i)
        plist.objects.push_back("\x08");
    plist.objects.push_back("\x5F\x10\x14" + std::string(20, 'x'));
    const Result<Value> read = readPropertyList(plist.bytes());
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(*read, array({str(std::string(20, 'x')), str(std::string(20, 'x'))}));
}

TEST(PropertyList, RefusesBrokenBinaryPropertyLists) {
    auto withObjects = [](std::vector<std::string> objects) {
        BinaryPlist plist;
        plist.objects = std::move(objects);
        return plist.bytes();
    };
    std::string offsetOutside = withObjects({"\x09"});
    offsetOutside[9] = char(200);  // the offset table's only entry
    std::string badSizes = withObjects({"\x09"});
    badSizes[badSizes.size() - 25] = 0;  // reference size
    std::string topOutside = withObjects({"\x09"});
    topOutside[topOutside.size() - 9] = 5;

    BinaryPlist deep;
    deep.offsetSize = 2;
    deep.referenceSize = 2;
    for (uint64_t i = 0; i < 300; ++i)
        deep.objects.push_back("\xA1" + BinaryPlist::bigEndian(i + 1, 2));
    deep.objects.push_back("\x09");

    // Each array holds the next one twice: 2^40 values from a file of a few hundred bytes.
    BinaryPlist doubling;
    for (int i = 0; i < 40; ++i)
        doubling.objects.push_back("\xA2" + std::string(2, char(i + 1)));
    doubling.objects.push_back("\x09");

    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"too short", "bplist00\x09", "too short"},
        {"another version", "bplist01" + std::string(40, '\0'), "version \"01\" is not supported"},
        {"offset out of range", offsetOutside, "has the offset 200, outside the object area"},
        {"reference size zero", badSizes, "references of 0 bytes are not possible"},
        {"top object outside", topOutside, "the top object 5 is not one of the 1 objects"},
        {"cycle", withObjects({"\xA1\x00"s}), "object 0 at offset 8: it contains itself"},
        {"longer cycle", withObjects({"\xA1\x01"s, "\xA1\x00"s}), "it contains itself"},
        {"reference out of range", withObjects({"\xA1\x05"s}), "a reference to object 5 of 1"},
        {"string longer than the file",
         withObjects({"\x5F\x10\x64"
                      "abc"s}),
         "its content is cut off"},
        {"array longer than the file", withObjects({"\xAF\x10\xFF\x00"s}),
         "its references are cut off"},
        {"integer cut off", withObjects({"\x13\x00\x01"s}), "the integer is cut off"},
        {"16-byte integer beyond 64 bits",
         withObjects({"\x14\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00"s}),
         "does not fit 64 bits"},
        {"key that is not a string", withObjects({"\xD1\x01\x01"s, "\x10\x01"s}),
         "a key is not a string"},
        {"unknown marker", withObjects({"\x70"s}), "unknown or unsupported marker 0x70"},
        {"nesting of 300", deep.bytes(), "nest deeper than 256"},
        {"sharing that explodes", doubling.bytes(), "far larger than the file"},
    };
    for (const auto& c : cases) {
        const Result<Value> read = readPropertyList(c.bytes);
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_NE(read.error().message.find(c.message), std::string::npos)
            << c.name << ": " << read.error().message;
    }
}

// ---- Writing ----------------------------------------------------------------------------

TEST(PropertyList, WritesTheStandardXmlForm) {
    const Value value = dict({
        {"name", str("a < b & c > d")},
        {"count", integer(-3)},
        {"ratio", real(0.1)},
        {"on", Value::ofBoolean(false)},
        {"when", date(378064800.25)},
        {"bytes", data(std::string(60, 'z'))},
        {"empty", array({})},
        {"list", array({dict({}), str("")})},
    });
    EXPECT_EQ(writeXmlPropertyList(value),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>name</key>\n"
              "\t<string>a &lt; b &amp; c &gt; d</string>\n"
              "\t<key>count</key>\n"
              "\t<integer>-3</integer>\n"
              "\t<key>ratio</key>\n"
              "\t<real>0.1</real>\n"
              "\t<key>on</key>\n"
              "\t<false/>\n"
              "\t<key>when</key>\n"
              "\t<date>2012-12-24T18:00:00.25Z</date>\n"
              "\t<key>bytes</key>\n"
              "\t<data>\n"
              "\tenp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6\n"
              "\tenp6enp6enp6\n"
              "\t</data>\n"
              "\t<key>empty</key>\n"
              "\t<array/>\n"
              "\t<key>list</key>\n"
              "\t<array>\n"
              "\t\t<dict/>\n"
              "\t\t<string></string>\n"
              "\t</array>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(PropertyList, WritesTextXmlCannotCarryAsReferences) {
    const struct {
        const char* name;
        std::string text;
        std::string written;
    } cases[] = {
        {"control character", "a\x01z", "a&#1;z"},
        {"carriage return", "a\r\nz", "a&#13;\nz"},
        {"nul", "a"s + '\0' + "z", "a&#0;z"},
        {"tab and newline stay", "a\t\nz", "a\t\nz"},
        {"non-character", "a\xEF\xBF\xBEz", "a&#65534;z"},
        {"not UTF-8 becomes U+FFFD", "a\xC3z", "a\xEF\xBF\xBDz"},
        {"end of CDATA", "]]>", "]]&gt;"},
    };
    for (const auto& c : cases) {
        const std::string xml = writeXmlPropertyList(str(c.text));
        EXPECT_NE(xml.find("<string>" + c.written + "</string>"), std::string::npos)
            << c.name << ": " << xml;
    }
}

TEST(PropertyList, DatesAreWrittenExactly) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "2001-01-01T00:00:00Z"},
        {378064800, "2012-12-24T18:00:00Z"},
        {0.5, "2001-01-01T00:00:00.5Z"},
        {-0.25, "2000-12-31T23:59:59.75Z"},
        {-978307200, "1970-01-01T00:00:00Z"},
        {-63113904000, "0001-01-01T00:00:00Z"},
        {252423993599, "9999-12-31T23:59:59Z"},
        {-63113904000.5, "-63113904000.5"},
        {252423993600, "252423993600"},
        {1e300, "1e+300"},
        {kNaN, "nan"},
        {-kInfinity, "-infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateText(c.seconds), c.text) << c.seconds;
    }
}

TEST(PropertyList, EveryValueReadsBackFromItsXml) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += char(i);
    Dictionary large;
    for (int i = 0; i < 40; ++i)
        large.set("key " + std::to_string(39 - i), integer(i));

    const struct {
        const char* name;
        Value value;
    } cases[] = {
        {"texts", array({str(""), str(" padded "), str("\xF0\x9F\x98\x80 & <x>"),
                         str("\x01\x02\r\n\x1F\x7F"), str("\0"s), str("\xEF\xBF\xBF")})},
        {"integers", array({integer(0), integer(-1), integer(std::numeric_limits<int64_t>::min()),
                            integer(std::numeric_limits<int64_t>::max())})},
        {"reals",
         array({real(0.1), real(-0.0), real(1e300), real(5e-324), real(-1.7976931348623157e308),
                real(1.0 / 3), real(kNaN), real(kInfinity), real(-kInfinity)})},
        {"dates", array({date(0), date(0.1), date(-0.1), date(1e-300), date(-1e-300),
                         date(123456789.123456), date(-63113904000), date(252423993599.99997),
                         date(-1e20), date(1e300), date(kNaN), date(-kInfinity)})},
        {"data", array({data(""), data("\0"s), data(allBytes)})},
        {"keys that need escaping",
         dict({{"a&b", str("1")}, {"<k>", str("2")}, {"\x01", str("3")}, {"", str("4")}})},
        {"large dictionary", Value::ofDictionary(large)},
        {"nesting", dict({{"a", array({array({dict({{"b", array({})}})})})}})},
    };
    for (const auto& c : cases) {
        const std::string xml = writeXmlPropertyList(c.value);
        const Result<Value> read = readPropertyList(xml);
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.error().message << "\n" << xml;
        EXPECT_EQ(*read, c.value) << c.name;
        // Equality sees neither the sign of zero nor the order of keys; the text does.
        EXPECT_EQ(writeXmlPropertyList(*read), xml) << c.name;
    }
}

TEST(PropertyList, NegativeZeroKeepsItsSign) {
    const Result<Value> read = readPropertyList(writeXmlPropertyList(real(-0.0)));
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(std::signbit(*read->asReal()));
}

TEST(PropertyList, DictionaryKeepsOrderAndFindsByKey) {
    // Past 16 keys the dictionary keeps an index; both ways must agree.
    for (const int count : {3, 40}) {
        Dictionary entries;
        for (int i = 0; i < count; ++i)
            entries.set("k" + std::to_string(i), integer(i));
        for (int i = 0; i < count; ++i) {
            const Value* found = entries.find("k" + std::to_string(i));
            ASSERT_NE(found, nullptr) << count << " " << i;
            EXPECT_EQ(*found->asInteger(), i) << count << " " << i;
        }
        entries.set("k1", str("replaced"));
        EXPECT_TRUE(entries.erase("k0"));
        EXPECT_FALSE(entries.erase("k0"));
        entries.set("k0", integer(100));

        ASSERT_EQ(entries.size(), size_t(count)) << count;
        EXPECT_EQ(entries.begin()->key, "k1") << count;
        EXPECT_EQ(*entries.begin()->value.asString(), "replaced") << count;
        EXPECT_EQ((entries.end() - 1)->key, "k0") << count;
        EXPECT_EQ(*entries.find("k2")->asInteger(), 2) << count;
        EXPECT_EQ(*entries.find("k0")->asInteger(), 100) << count;
        EXPECT_EQ(entries.find("absent"), nullptr) << count;

        // Equal whatever the order; a copy finds as the original does.
        Dictionary reversed;
        for (auto it = entries.end(); it != entries.begin();) {
            --it;
            reversed.set(it->key, it->value);
        }
        EXPECT_EQ(reversed, entries) << count;
        const Dictionary copy = reversed;
        EXPECT_EQ(*copy.find("k2")->asInteger(), 2) << count;
        reversed.set("k2", integer(-2));
        EXPECT_NE(reversed, entries) << count;
    }
}

TEST(PropertyList, ValuesOfDifferentTypesDiffer) {
    EXPECT_NE(real(1), integer(1));
    EXPECT_NE(date(1), real(1));
    EXPECT_NE(data("a"), str("a"));
    EXPECT_EQ(real(kNaN), real(-kNaN));
    EXPECT_NE(real(kNaN), real(0));
    EXPECT_NE(array({integer(1)}), array({integer(1), integer(1)}));
}

}  // namespace
}  // namespace quorvik::plist
