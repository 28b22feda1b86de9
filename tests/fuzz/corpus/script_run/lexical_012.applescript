length of "He said \"Use the '\\' character.\""
-- expect: 32

