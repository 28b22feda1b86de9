-- The documented examples of the script's command library, as a script sees them through
-- `quorvik script run`: each check compares what a command answers with what it should.
-- The run answers "ok", or the list of the checks that failed with what came instead.
-- HOME is a scratch folder of the test (see CMakeLists.txt).

global failures

on check(label, actual, expected)
	considering case
		if actual is not expected or class of actual is not class of expected then
			set end of failures to {label, actual}
		end if
	end considering
end check

on run
	set failures to {}
	-- Text utilities
	check("case name", «event TextUtil» {"UpperCaseString", "abc"}, "ABC")
	check("capitalized", «event TextUtil» {"capitalizedstring", "hELLO wORLD"}, "Hello World")
	check("printfint", «event TextUtil» {"printfint", "%03d", "7abc"}, "007")
	check("printfint without argument", «event TextUtil» {"printfint", "%03d"}, "000")
	check("printffloat", «event TextUtil» {"printffloat", "%.2f", "3.14159"}, "3.14")
	check("printf of a string", «event TextUtil» {"printfint", "%s"}, missing value)
	-- URL utilities
	check("html escape", «event TextURL_» {"htmlSpecialchars", "a<b & 'c'"}, "a&lt;b &amp; &#039;c&#039;")
	check("html unescape", «event TextURL_» {"decodeHtmlSpecialchars", "&amp;lt;"}, "&lt;")
	check("encode", «event TextURL_» {"encodeURIComponent", "a b&c/é"}, "a%20b%26c%2F%C3%A9")
	check("encode sjis", «event TextURL_» {"encodeURIComponent", "あ", "sjis"}, "%82%A0")
	check("encode euc-jp", «event TextURL_» {"encodeuricomponent", "あ", "euc-jp"}, "%A4%A2")
	check("encode upper-case name", «event TextURL_» {"encodeuricomponent", "あ", "EUC-JP"}, "%A4%A2")
	check("encode empty name", «event TextURL_» {"encodeuricomponent", "あ", ""}, "%E3%81%82")
	check("unknown encoding", «event TextURL_» {"encodeuricomponent", "a b", "latin1"}, missing value)
	check("decode", «event TextURL_» {"decodeURIComponent", "a+b%20c"}, "a b c")
	check("decode cut", «event TextURL_» {"decodeURIComponent", "%E3%81"}, missing value)
	set u to «event TextURL_» {"ParseURL", "http://example.com:8080/a/b.txt?x=1&y=a+b&x=%E3%81%82#top"}
	check("port", port of u, 8080)
	check("path", path of u, "/a/b.txt")
	check("pathComponents", pathComponents of u, {"/", "a", "b.txt"})
	check("lastPathComponent", lastPathComponent of u, "b.txt")
	check("pathExtension", pathExtension of u, "txt")
	check("fragment", fragment of u, "top")
	check("query", query of u, "x=1&y=a+b&x=%E3%81%82")
	check("queryRecord", queryRecord of u, {x:{"1", "あ"}, y:{"a b"}})
	check("user", user of u, missing value)
	check("password", |password| of u, missing value)
	set q to queryRecord of («event TextURL_» {"parseurl", "http://h/?flag&k=&j=a=b"})
	check("pairs", q, {k:{""}, j:{"a"}})
	set u to «event TextURL_» {"parseurl", "http://h/p"}
	check("no query", {queryRecord of u, query of u}, {missing value, missing value})
	-- Regular expressions
	check("re order", «event TextRE__» {"ismatched", "abc", "b"}, 1)
	check("regx order", «event TextRegx» {"IsMatched", "b", "abc"}, 1)
	check("capture", «event TextRE__» {"capture", "key=value", "(\\w+)=(\\w+)"}, "key")
	check("capture 2", «event TextRE__» {"capture", "key=value", "(\\w+)=(\\w+)", 2}, "value")
	check("capture 0", «event TextRE__» {"capture", "key=value", "(\\w+)=(\\w+)", 0}, "key=value")
	check("capture list", «event TextRE__» {"capture", "key=value", "(\\w+)=(\\w+)", {2, 1}}, {"value", "key"})
	check("capture no match", «event TextRE__» {"capture", "nothing", "(\\d)"}, missing value)
	check("capture list no match", «event TextRE__» {"capture", "nothing", "(\\d)", {1, 2}}, {missing value, missing value})
	check("split", «event TextRE__» {"split", "a,b,,c", ","}, {"a", "b", "", "c"})
	check("split trailing", «event TextRE__» {"split", "a,b,,", ","}, {"a", "b"})
	check("split leading", «event TextRE__» {"split", ",a", ","}, {"", "a"})
	check("split groups", «event TextRE__» {"split", "a1b2c", "(\\d)"}, {"a", "1", "b", "2", "c"})
	check("replace", «event TextRE__» {"replace", "John Smith", "(\\w+) (\\w+)", "$2, $1"}, "Smith, John")
	check("matchedlist", «event TextRE__» {"matchedlist", "x1y22z", "\\d+"}, {"1", "22"})
	check("inline flag", «event TextRE__» {"ismatched", "abc", "(?i)ABC"}, 1)
	check("invalid pattern", «event TextRE__» {"ismatched", "abc", "("}, missing value)
	-- Lists
	set abc to {"a", "b", "c"}
	check("objectatindex 1", item 2 of («event HndlList» {abc, "objectatindex", 1}), "a")
	check("objectatindex -1", item 2 of («event HndlList» {abc, "objectatindex", -1}), "c")
	check("objectatindex -3", item 2 of («event HndlList» {abc, "objectatindex", -3}), "a")
	check("indexofobject absent", item 2 of («event HndlList» {abc, "indexofobject", "z"}), -1)
	check("indexofobject first", item 2 of («event HndlList» {{"x", "y", "y"}, "indexofobject", "y"}), 2)
	check("containsobject text 1", item 2 of («event HndlList» {{1, 2}, "containsobject", "1"}), 0)
	check("head 2", item 1 of («event HndlList» {abc, "head", 2}), {"a", "b"})
	check("tail 2", item 1 of («event HndlList» {abc, "tail", 2}), {"b", "c"})
	check("head 5", item 1 of («event HndlList» {abc, "head", 5}), abc)
	check("head 0", item 1 of («event HndlList» {abc, "head", 0}), {})
	check("insertaftertheitem", «event HndlList» {{"x", "y", "x"}, "insertaftertheitem", "x", "-"}, {{"x", "-", "y", "x", "-"}, 2})
	check("numbering", item 1 of («event HndlList» {{"a", "b"}, "prependindextoeveryitem"}), {"1 : a", "2 : b"})
	check("numbering format", item 1 of («event HndlList» {{"a", "b"}, "prependindextoeveryitem", "%02d. ", 10, 5}), {"10. a", "15. b"})
	check("sort wrong case", item 1 of («event HndlList» {{"b", "C", "a"}, "sort", "localizedcaseinsensitivecompare"}), {"C", "a", "b"})
	check("join", item 2 of («event HndlList» {{1, "b"}, "join", "-"}), "1-b")
	check("sort numbers", «event HndlList» {{3, 1, 2}, "sort"}, {{1, 2, 3}, missing value})
	check("pop", «event HndlList» {{"a"}, "pop"}, {{}, "a"})
	check("stored unknown", «event DictList» {"edge-lists", "new", "what"}, missing value)
	check("stored list made", «event DictGetV» {"edge-lists", "new"}, {})
	-- Records, texts and numbers in the store
	check("num +", «event DictNum_» {"edge", "n", "+", 5}, 5.0)
	check("num *", «event DictNum_» {"edge", "n", "*", 3}, 15.0)
	check("num /", «event DictNum_» {"edge", "n", "/", 4}, 3.75)
	«event DictNum_» {"edge", "d", "+", 0.1}
	check("num decimal", «event DictNum_» {"edge", "d", "+", 0.2}, 0.3)
	check("not 0", «event DictNum_» {"edge", "zero", "not"}, 1)
	«event DictSetV» {"edge", "seven", 7}
	check("not 7", «event DictNum_» {"edge", "seven", "not"}, 0)
	check("divide by zero", «event DictNum_» {"edge", "seven", "/", 0}, missing value)
	«event DictSetV» {"edge", "t", "a"}
	check("append", «event DictText» {"edge", "t", "append", "b"}, "ab")
	check("append new", «event DictText» {"edge", "t2", "append", "b"}, "b")
	«event DictSetV» {"edge", "fruit", "apple"}
	check("compare plain", «event DictText» {"edge", "fruit", "compare", "Banana"}, 1)
	check("compare case", «event DictText» {"edge", "fruit", "compare", "Banana", "caseInsensitiveCompare"}, -1)
	«event DictDict» {"edge", "r", "setobjectforkey", "v", "k"}
	check("setobjectforkey", «event DictDict» {"edge", "r", "objectforkey", "k"}, "v")
	check("allkeys", item 2 of («event HndlDict» {{b:1, a:2, |C|:3}, "allkeys", "compare"}), {"C", "a", "b"})
	check("count", «event HndlDict» {{x:1}, "count"}, {{x:1}, 1})
	«event DictSetV» {3, "key", "three"}
	check("table 3", «event DictGetV» {"3", "key"}, "three")
	-- Paths (HOME is the test's scratch folder)
	set home to «event TextPath» {"stringbyexpandingtildeinpath", "~"}
	check("exists missing", «event TextPath» {"exists", home & "/none"}, 0)
	check("isdirectory missing", «event TextPath» {"isdirectory", home & "/none"}, 0)
	check("lastpathcomponent", «event TextPath» {"lastpathcomponent", "/usr/local/"}, "local")
	check("pathextension", «event TextPath» {"pathextension", "archive.tar.gz"}, "gz")
	check("deleting extension", «event TextPath» {"stringbydeletingpathextension", "archive.tar.gz"}, "archive.tar")
	check("appending", «event TextPath» {"stringbyappendingpathcomponent", "/tmp/", "x"}, "/tmp/x")
	set top to home & "/edge"
	«event TextPath» {"createdirectory", top & "/sub"}
	«event TextPath» {"copy", "/etc/hostname", top & "/file"}
	check("folders only", «event TextPath» {"contentsofdirectory", top, "FolderOnly"}, {top & "/sub"})
	check("files only", «event TextPath» {"contentsofdirectory", top, "fileonly,dironly"}, {top & "/file"})
	check("missing folder", «event TextPath» {"contentsofdirectory", top & "/none"}, missing value)
	check("missing folder with options", «event TextPath» {"contentsofdirectory", top & "/none", "fileonly"}, {})
	check("trash of nothing", «event TextPath» {"movetotrash", top & "/none"}, missing value)
	check("copy onto a file", «event TextPath» {"copy", "/etc/passwd", top & "/file"}, 0)
	if failures is {} then return "ok"
	return failures
end run
