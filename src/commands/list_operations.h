// The table of list operations that scripts apply to stored and passed lists: stack and
// queue operations, search, trimming, removal, sorting, joining, de-duplication, filtering
// by regular expression, bulk insertion and text decoration.
//
// Searching uses valuesEqual (value_ordering.h): the text "1" is not found in {1, 2}.
// Operations that cannot work on what they are given (a position outside the list, an
// invalid pattern or format, text operations on items that are not texts, items that
// cannot be sorted together) leave the list as it was and give no result.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "commands/regex_operations.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

// The arguments A1, A2 and A3 of an operation, taken from a command's items; an argument
// that is not given is the empty text.
class ListArguments {
  public:
    explicit ListArguments(std::span<const ScriptValue> given) : given_(given) {}

    // A1 is 1.
    const ScriptValue& operator[](size_t position) const {
        return position - 1 < given_.size() ? given_[position - 1] : emptyText_;
    }

  private:
    std::span<const ScriptValue> given_;
    ScriptValue emptyText_ = ScriptValue::ofText("");
};

// Applies the operation of the name (any letter case) to the list in place and answers its
// result; nothing for operations without a result, for unknown names and for operations that
// could not work. Names and results:
//   "objectatindex"                     the item at A1 (1 the first, -1 the last)
//   "indexofobject"                     the position of the first item equal to A1, or -1
//   "containsobject"                    1 when an item equals A1, else 0
//   "count", "length"                   the number of items
//   "pop", "shift"                      removes the last or first item and answers it
//   "push", "addobject", "unshift"      appends A1, or inserts it first
//   "addobjectsfromarray",
//   "addobjectsfromlist"                appends the items of the list A1
//   "setlist", "setarray"               replaces the items by those of the list A1
//   "trim", "head", "tail"              keeps the first (last) A1 items; nothing when A1 < 0
//   "removelastobject", "removeobject", "removeallobjects",
//   "removeobjectsinarray", "removeobjectsinlist"
//                                       removes the last item, every item equal to A1, all
//                                       items, every item equal to one of the list A1
//   "sort"                              sorts by the comparison named in A1 (value_ordering.h,
//                                       any other name: by character codes, numbers by value)
//   "join"                              the items' texts joined with A1 between them
//   "uniq"                              keeps the first of each group of equal items
//   "grep", "notgrep"                   keeps the items the pattern A1 matches, or does not
//   "insertaftereveryitem",
//   "insertbeforeeveryitem"             puts A1 after (before) every item
//   "insertaftertheitem",
//   "insertbefortheitem"                puts A2 after (before) every item equal to A1 and
//                                       answers how many it put
//   "appendtexttoeveryitem",
//   "prependtexttoeveryitem"            appends (prepends) the text A1 to every item
//   "replacetexttoeveryitem"            replaces the matches of the pattern A1 in every item
//                                       by the template A2
//   "prependindextoeveryitem"           prepends the printf format A1 (default "%d : ")
//                                       applied to a number starting at A2 and growing by A3
//                                       (both 1 when not given)
//   "isequaltoarray", "isequaltolist"   1 when the list equals the list A1 item by item
std::optional<ScriptValue> handleList(ScriptList& list, std::string_view operation,
                                      const ListArguments& arguments, RegexCache& regexes);

}  // namespace quorvik::commands
