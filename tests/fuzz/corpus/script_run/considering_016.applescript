ignoring hyphens
    "a—b" = "ab"
end ignoring
-- expect: true
-- source: LG considering / ignoring (Special Considerations: category Pd)

