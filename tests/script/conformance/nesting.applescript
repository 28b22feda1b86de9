-- test: calls inside a loop inside tell go to the target
on label(x)
    return "top " & x
end label
script Box
    on label(x)
        return "box " & x
    end label
end script
set seen to {}
tell Box
    repeat with v in {1, 2}
        set end of seen to label(v)
    end repeat
    repeat with i from 3 to 4
        set end of seen to label(i)
    end repeat
    repeat 1 times
        set end of seen to label(5)
    end repeat
end tell
set end of seen to label(6)
seen
-- expect: {"box 1", "box 2", "box 3", "box 4", "box 5", "top 6"}
-- source: LG tell; LG repeat

-- test: while and until loops inside tell test with the target's handlers
script Counter
    property n : 0
    on bump()
        set n to n + 1
        return n
    end bump
    on isBelow(limit)
        return n < limit
    end isBelow
end script
tell Counter
    repeat while isBelow(3)
        bump()
    end repeat
    set afterWhile to its n
    repeat until bump() ≥ 6
    end repeat
end tell
{afterWhile, n of Counter}
-- expect: {3, 6}
-- source: LG tell; LG repeat while, repeat until

-- test: if branches inside tell call the target
on pick(x)
    return "top"
end pick
script Chooser
    on pick(x)
        return "chooser " & x
    end pick
end script
on choose(k)
    tell Chooser
        if k = 1 then
            set r to pick("one")
        else if k = 2 then
            set r to pick("two")
        else
            set r to {pick("other"), my pick("other")}
        end if
    end tell
    return r
end choose
{choose(1), choose(2), choose(3)}
-- expect: {"chooser one", "chooser two", {"chooser other", "top"}}
-- source: LG tell; LG if; LG Calling Handlers in a tell Statement

-- test: error handler inside tell still calls the target
on whoAmI()
    return "top"
end whoAmI
script Faulty
    on whoAmI()
        return "faulty"
    end whoAmI
    on fail()
        error "broken" number 501
    end fail
end script
tell Faulty
    try
        fail()
        set r to "not caught"
    on error m number n
        set r to {m, n, whoAmI(), it}
    end try
    set stillInside to whoAmI()
end tell
{r, stillInside, whoAmI(), it}
-- expect: {{"broken", 501, "faulty", «script Faulty»}, "faulty", "top", «script»}
-- source: LG tell; LG try

-- test: nested tells restore the outer target when they end
on whoAmI()
    return "top"
end whoAmI
script Outer
    on whoAmI()
        return "outer"
    end whoAmI
end script
script Inner
    on whoAmI()
        return "inner"
    end whoAmI
end script
set seen to {}
tell Outer
    set end of seen to whoAmI()
    tell Inner
        set end of seen to whoAmI()
        set end of seen to it
    end tell
    set end of seen to whoAmI()
    set end of seen to it
end tell
set end of seen to whoAmI()
seen
-- expect: {"outer", "inner", «script Inner», "outer", «script Outer», "top"}
-- source: LG tell (nested tell statements)

-- test: exit repeat from inside tell restores the target
on whoAmI()
    return "top"
end whoAmI
script Box
    on whoAmI()
        return "box"
    end whoAmI
end script
set seen to {}
repeat with i from 1 to 5
    tell Box
        set end of seen to whoAmI()
        if i = 2 then exit repeat
    end tell
end repeat
{i, seen, whoAmI(), it}
-- expect: {2, {"box", "box"}, "top", «script»}
-- source: LG exit; LG tell

-- test: exit repeat from a tell inside a loop inside another tell
on whoAmI()
    return "top"
end whoAmI
script Outer
    on whoAmI()
        return "outer"
    end whoAmI
end script
script Inner
    on whoAmI()
        return "inner"
    end whoAmI
end script
tell Outer
    repeat
        tell Inner
            set fromInner to whoAmI()
            exit repeat
        end tell
    end repeat
    set afterLoop to {whoAmI(), it}
end tell
{fromInner, afterLoop, whoAmI()}
-- expect: {"inner", {"outer", «script Outer»}, "top"}
-- source: LG exit; LG tell (nested tell statements)

-- test: tell inside a loop targets each script in turn
script A
    on speak()
        return "a"
    end speak
end script
script B
    on speak()
        return "b"
    end speak
end script
set spoken to {}
repeat with s in {A, B, A}
    tell s
        set end of spoken to speak()
    end tell
end repeat
spoken
-- expect: {"a", "b", "a"}
-- source: LG tell; LG repeat with loopVariable (in list)

-- test: error from inside tell is caught by the enclosing try
on whoAmI()
    return "top"
end whoAmI
script Box
    on whoAmI()
        return "box"
    end whoAmI
end script
try
    tell Box
        missingHandler()
    end tell
on error m number n
    set caught to {m, n, whoAmI(), it}
end try
caught
-- expect: {"«script Box» doesn’t understand the “missingHandler” message.", -1708, "top", «script»}
-- source: LG tell; LG try; LG Table B-1

-- test: errors from the target inside a try inside a loop
script Divider
    on share(x)
        return 12 div x
    end share
end script
set results to {}
repeat with d in {4, 0, 3}
    try
        tell Divider
            set end of results to share(d)
        end tell
    on error number n
        set end of results to n
    end try
end repeat
results
-- expect: {3, -2701, 4}
-- source: LG tell; LG try; LG Table B-1

-- test: error from a nested tell caught inside the outer tell
on whoAmI()
    return "top"
end whoAmI
script Outer
    on whoAmI()
        return "outer"
    end whoAmI
end script
script Inner
    on fail()
        error "inner failed" number 42
    end fail
end script
tell Outer
    try
        tell Inner
            fail()
        end tell
    on error m number n
        set caught to {m, n, whoAmI(), it}
    end try
end tell
caught
-- expect: {"inner failed", 42, "outer", «script Outer»}
-- source: LG tell (nested tell statements); LG try

-- test: return from inside tell inside a handler restores the caller's target
on whoAmI()
    return "top"
end whoAmI
script A
    on whoAmI()
        return "a"
    end whoAmI
end script
script B
    on whoAmI()
        return "b"
    end whoAmI
end script
on askB()
    tell B
        repeat
            return whoAmI()
        end repeat
    end tell
end askB
tell A
    set fromB to my askB()
    set afterCall to whoAmI()
end tell
{fromB, afterCall, whoAmI()}
-- expect: {"b", "a", "top"}
-- source: LG return; LG tell

-- test: copy inside tell and a loop makes independent lists
script Store
    property pList : {}
end script
set snapshots to {}
tell Store
    repeat with i from 1 to 3
        set end of its pList to i
        copy its pList to snapshot
        set end of snapshots to snapshot
    end repeat
    set item 1 of its pList to 99
end tell
{snapshots, pList of Store}
-- expect: {{{1}, {1, 2}, {1, 2, 3}}, {99, 2, 3}}
-- source: LG copy; LG tell

-- test: loop inside considering compares with the consideration
set matches to {}
considering case
    repeat with w in {"Apple", "apple", "APPLE"}
        if contents of w = "apple" then set end of matches to contents of w
    end repeat
end considering
set loose to 0
repeat with w in {"Apple", "apple", "APPLE"}
    if contents of w = "apple" then set loose to loose + 1
end repeat
{matches, loose}
-- expect: {{"apple"}, 3}
-- source: LG considering / ignoring; LG repeat

-- test: if branches inside ignoring
on classify(s)
    ignoring white space and punctuation
        if s = "hello world" then
            set r to "greeting"
        else if s = "good bye" then
            set r to "farewell"
        else
            set r to "other"
        end if
    end ignoring
    return {r, s = "hello world"}
end classify
{classify("hello, world!"), classify("goodbye"), classify("hi")}
-- expect: {{"greeting", false}, {"farewell", false}, {"other", false}}
-- source: LG considering / ignoring; LG if

-- test: considerations are restored after an error leaves them
try
    considering case
        set inside to "A" = "a"
        error "leave" number 77
    end considering
on error m number n
    set inHandler to "A" = "a"
end try
{inside, inHandler, n, "A" = "a"}
-- expect: {false, true, 77, true}
-- source: LG considering / ignoring; LG try

-- test: an error caught inside considering keeps the consideration
considering case
    try
        ignoring case
            set innermost to "A" = "a"
            error "leave"
        end ignoring
    on error
        set inHandler to "A" = "a"
    end try
    set afterTry to "A" = "a"
end considering
{innermost, inHandler, afterTry, "A" = "a"}
-- expect: {true, false, false, true}
-- source: LG considering / ignoring (Discussion); LG try

-- test: an error from a handler inside considering restores the caller's considerations
on failing()
    ignoring white space
        error "from handler" number 9
    end ignoring
end failing
ignoring punctuation
    try
        considering case
            failing()
        end considering
    on error number n
        set caught to {n, "A" = "a", "a b" = "ab", "a!" = "a"}
    end try
end ignoring
{caught, "a!" = "a"}
-- expect: {{9, true, false, true}, false}
-- source: LG considering / ignoring; LG try

-- test: exit repeat from inside considering restores the defaults
set passes to 0
repeat
    set passes to passes + 1
    considering case
        if passes = 3 then exit repeat
    end considering
end repeat
{passes, "A" = "a"}
-- expect: {3, true}
-- source: LG exit; LG considering / ignoring

-- test: exit repeat from nested considerations restores the outer one
ignoring white space
    repeat with i from 1 to 10
        considering case
            ignoring punctuation
                if i = 2 then exit repeat
            end ignoring
        end considering
    end repeat
    set afterLoop to {"a b" = "ab", "A" = "a", "a!" = "a"}
end ignoring
{i, afterLoop, "a b" = "ab"}
-- expect: {2, {true, true, false}, false}
-- source: LG exit; LG considering / ignoring (Discussion)

-- test: exit repeat and return pass through try blocks without being caught
on whoAmI()
    return "top"
end whoAmI
script Box
    on whoAmI()
        return "box"
    end whoAmI
end script
on firstMatch(L)
    tell Box
        considering case
            repeat with s in L
                try
                    if contents of s = "Yes" then return {contents of s, whoAmI()}
                on error
                    return "caught a return"
                end try
            end repeat
        end considering
    end tell
    return missing value
end firstMatch
set caught to "nothing caught"
repeat with i from 1 to 3
    considering case
        try
            if i = 2 then exit repeat
        on error
            set caught to "caught an exit"
        end try
    end considering
end repeat
{i, caught, firstMatch({"yes", "Yes"}), whoAmI(), "YES" = "yes"}
-- expect: {2, "nothing caught", {"Yes", "box"}, "top", true}
-- source: LG exit; LG return; LG try

-- test: return from inside considering leaves the caller's considerations
on strictEqual(a, b)
    considering case
        repeat
            return a = b
        end repeat
    end considering
end strictEqual
set atTop to {strictEqual("A", "a"), "A" = "a"}
ignoring white space
    set inIgnoring to {strictEqual("A", "a"), "a b" = "ab", "A" = "a"}
end ignoring
{atTop, inIgnoring, "a b" = "ab"}
-- expect: {{false, true}, {false, true, true}, false}
-- source: LG return; LG considering / ignoring

-- test: try inside considering inside tell inside a loop
script Checker
    on check(s)
        if s ≠ "ok" then error s & " is not ok" number 600
        return s
    end check
end script
set results to {}
repeat with s in {"ok", "OK", "bad"}
    tell Checker
        considering case
            try
                set end of results to check(contents of s)
            on error m number n
                set end of results to {m, n}
            end try
        end considering
    end tell
end repeat
{results, "OK" = "ok", it}
-- expect: {{"ok", {"OK is not ok", 600}, {"bad is not ok", 600}}, true, «script»}
-- source: LG tell; LG considering / ignoring; LG try

-- test: exit leaves only the innermost of the repeat forms
set trace to {}
repeat with i from 1 to 2
    repeat with v in {"a", "b"}
        set k to 0
        repeat while k < 5
            set k to k + 1
            repeat until false
                repeat 3 times
                    exit repeat
                end repeat
                exit repeat
            end repeat
            if k = 2 then exit repeat
        end repeat
        set end of trace to (i as text) & v & k
    end repeat
end repeat
trace
-- expect: {"1a2", "1b2", "2a2", "2b2"}
-- source: LG exit; LG repeat

-- test: nested list loops see their own items
set grid to {{1, 2}, {3}, {}, {4, 5, 6}}
set sums to {}
repeat with row in grid
    set total to 0
    repeat with cell in row
        set total to total + cell
    end repeat
    set end of sums to total
end repeat
sums
-- expect: {3, 3, 0, 15}
-- source: LG repeat with loopVariable (in list)

-- test: recursive calls inside a loop keep their own loop variables
on flatten(L)
    set flat to {}
    repeat with i from 1 to count L
        set x to item i of L
        if class of x is list then
            set flat to flat & flatten(x)
        else
            set end of flat to (i as text) & ":" & x
        end if
    end repeat
    return flat
end flatten
flatten({"a", {"b", {"c", "d"}}, "e"})
-- expect: {"1:a", "1:b", "1:c", "2:d", "3:e"}
-- source: LG Recursive Handlers; LG repeat with (from/to)

-- test: return from inside nested loops and a try leaves the handler
on findPair(L, target)
    repeat with i from 1 to count L
        repeat with j from i + 1 to count L
            try
                if (item i of L) + (item j of L) = target then return {i, j}
            end try
        end repeat
    end repeat
    return missing value
end findPair
{findPair({1, 4, 6, 8}, 10), findPair({1, 2}, 10)}
-- expect: {{2, 3}, missing value}
-- source: LG return; LG repeat

-- test: an error inside nested loops leaves them all
set steps to {}
try
    repeat with i from 1 to 3
        repeat with j from 1 to 3
            if i * j = 4 then error "stop" number i * 10 + j
            set end of steps to i * j
        end repeat
    end repeat
on error number n
    set end of steps to n
end try
{steps, i, j}
-- expect: {{1, 2, 3, 2, 22}, 2, 2}
-- source: LG try; LG repeat

-- test: a loop keeps running when a try inside it catches
set kept to {}
repeat with x in {"3", "x", "5", {}}
    try
        set end of kept to (contents of x) as integer
    end try
end repeat
kept
-- expect: {3, 5}
-- source: LG try (without an error handler)

-- test: nested try rethrows with new numbers
set trail to {}
try
    try
        try
            error "first" number 100
        on error m number n
            set end of trail to {m, n}
            error m & " again" number n + 1
        end try
    on error m number n
        set end of trail to {m, n}
        error number n + 1
    end try
on error number n
    set end of trail to n
end try
trail
-- expect: {{"first", 100}, {"first again", 101}, 102}
-- source: LG error; LG try

-- test: an error raised inside an error handler reaches the outer try
set trail to {}
try
    try
        1 / 0
    on error m number n
        set end of trail to n
        try
            error "handled twice" number 5
        on error number n2
            set end of trail to n2
        end try
        error "outward" number 6
    end try
on error m number n
    set end of trail to {m, n}
end try
trail
-- expect: {-2701, 5, {"outward", 6}}
-- source: LG try; LG error

-- test: a filtered error handler lets other numbers pass through nested blocks
on risky(k)
    considering case
        tell me
            error "code " & k number k
        end tell
    end considering
end risky
set outcomes to {}
repeat with k in {-128, 500}
    try
        try
            risky(contents of k)
        on error number -128
            set end of outcomes to "cancelled"
        end try
    on error m number n
        set end of outcomes to {m, n}
    end try
end repeat
{outcomes, "A" = "a"}
-- expect: {{"cancelled", {"code 500", 500}}, true}
-- source: LG Working with Errors; LG try

-- test: error parameters survive nested blocks
script Source
end script
try
    tell Source
        repeat 2 times
            ignoring case
                if "X" = "x" then error "with details" number 321 partial result {1, 2} from it to integer
            end ignoring
        end repeat
    end tell
on error m number n partial result p from f to t
    set caught to {m, n, p, f, t}
end try
caught
-- expect: {"with details", 321, {1, 2}, «script Source», integer}
-- source: LG error; LG try

-- test: a failing copy inside a try leaves the variable unchanged
set target to "before"
set L to {1, 2}
repeat with i from 2 to 3
    try
        copy item i of L to target
    on error number n
        set failure to n
    end try
end repeat
{target, failure}
-- expect: {2, -1728}
-- source: LG copy; LG try

-- test: handler results come from the last statement run in nested blocks
script Box
    on name2()
        return "box"
    end name2
end script
on describe(k)
    if k = 1 then
        tell Box to name2()
    else if k = 2 then
        try
            error "x" number 3
        on error number n
            n * 10
        end try
    else
        considering case
            "A" = "a"
        end considering
    end if
end describe
{describe(1), describe(2), describe(3)}
-- expect: {"box", 30, false}
-- source: LG return (Discussion: result of the last statement)

-- test: a script object defined in a handler is new at each call
on makeCounter(start)
    script Counter
        property n : start
        on bump()
            repeat 2 times
                set n to n + 1
            end repeat
            return n
        end bump
    end script
    return Counter
end makeCounter
set c1 to makeCounter(0)
set c2 to makeCounter(10)
tell c1 to bump()
tell c1 to bump()
tell c2 to bump()
{n of c1, n of c2}
-- expect: {4, 12}
-- source: LG Initializing Script Objects

-- test: a handler's script object used inside tell, try and a loop
on tally(L)
    script Acc
        property total : 0
        property rejected : {}
        on add(x)
            if class of x is not integer then error "not a number" number 700
            set total to total + x
        end add
    end script
    repeat with x in L
        tell Acc
            try
                add(contents of x)
            on error number n
                set end of its rejected to contents of x
            end try
        end tell
    end repeat
    return {total of Acc, rejected of Acc}
end tally
{tally({1, "a", 2, 3.5, 4}), tally({})}
-- expect: {{7, {"a", 3.5}}, {0, {}}}
-- source: LG Script Objects; LG tell; LG try

-- test: a script object in a handler with compound statements in its own handler
on makeMatcher(w)
    script Matcher
        property wanted : w
        on matches(L)
            set found to {}
            considering case
                repeat with w in L
                    if contents of w = wanted then set end of found to contents of w
                end repeat
            end considering
            return found
        end matches
    end script
    return Matcher
end makeMatcher
set m to makeMatcher("Go")
{m's matches({"go", "Go", "GO", "Go"}), "go" = "Go"}
-- expect: {{"Go", "Go"}, true}
-- source: LG Initializing Script Objects; LG considering / ignoring
