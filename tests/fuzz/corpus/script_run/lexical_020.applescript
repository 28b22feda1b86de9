{-94596, 3.1415, 9.9999999999E+10}
-- expect: {-94596, 3.1415, 9.9999999999E+10}
-- source: LG Literals and Constants

