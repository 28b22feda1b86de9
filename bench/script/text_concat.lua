-- Grow a string by 10^4 pieces "x1", "x2", ... with .., 60 times over (each time
-- from the empty string), then report the length of the last and its last 14
-- characters so the content is checked as well.
local s
for _ = 1, 60 do
  s = ""
  for i = 1, 10000 do
    s = s .. "x" .. i
  end
end
print(#s .. " " .. s:sub(-14))
