-- Join 10^4 words "w1".."w10000" with commas, then split the string at the
-- commas 1000 times, counting the items.

-- Splits at every occurrence of sep (plain text, not a pattern); like the
-- other two languages it keeps empty items and builds the whole list.
local function split(s, sep)
  local pieces, start = {}, 1
  while true do
    local found = string.find(s, sep, start, true)
    if not found then
      pieces[#pieces + 1] = string.sub(s, start)
      return pieces
    end
    pieces[#pieces + 1] = string.sub(s, start, found - 1)
    start = found + #sep
  end
end

local words = {}
for i = 1, 10000 do
  words[#words + 1] = "w" .. i
end
local joined = table.concat(words, ",")
local itemCount = 0
for _ = 1, 1000 do
  local pieces = split(joined, ",")
  itemCount = itemCount + #pieces
end
print(itemCount)
