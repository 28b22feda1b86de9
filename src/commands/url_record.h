// The parts of a URL as the record that scripts receive, with the key names they know:
// {scheme:"http", host:"example.com", port:8080, path:"/a/b.txt", pathComponents:{"/", "a",
// "b.txt"}, query:"x=1", ...}. A part that the URL lacks is missing value.
#pragma once

#include <optional>

#include "commands/url_parsing.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

// The query of the URL as a query record; nothing when the URL has no query.
std::optional<ScriptRecord> queryComponents(const URLParts& url);

// The record of the URL: "absoluteString", "absoluteURL", "relativeString" (the text),
// "baseURL" (always missing value: no base), "scheme", "resourceSpecifier", "host",
// "port", "user", "password", "path", "relativePath", "pathComponents",
// "lastPathComponent", "pathExtension", "parameterString", "query", "fragment", and
// "queryComponents" (the query record). Host, user, password and the path keys are
// percent-decoded as UTF-8, or given as written when they do not decode; parameters,
// query and fragment keep their escapes. The path keys are texts even when the path is
// empty: "" and an empty list.
ScriptRecord parseURLToDictionary(const URLParts& url);

}  // namespace quorvik::commands
