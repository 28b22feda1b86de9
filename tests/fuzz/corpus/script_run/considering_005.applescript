set byDefault to "anti-war" = "antiwar"
ignoring hyphens
    set withoutHyphens to "anti-war" = "antiwar"
end ignoring
{byDefault, withoutHyphens}
-- expect: {false, true}
-- source: LG considering / ignoring (Placeholders)

