-- Read two fields of a small table 3 x 10^6 times.
local r = { alpha = 1, beta = 20, gamma = 300, delta = 4000 }
local total = 0
for _ = 1, 3000000 do
  total = total + r.alpha + r.delta
end
print(total)
