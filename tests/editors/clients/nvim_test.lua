-- Neovim with editors/vim and editors/nvim on its runtime path opens errors.wd; the set-up of
-- wd_lsp must start `wdr lsp` (the stand-in server on the PATH) for it and show the server's
-- diagnostic at its place. Exits with status 0 when it does.
--   nvim --headless -u NONE -i NONE -n --cmd 'set rtp^=ROOT/editors/vim,ROOT/editors/nvim' -l ...
local fixture = vim.env.WD_FIXTURE
local failures = {}
local function check(ok, text)
  if not ok then table.insert(failures, text) end
end

vim.cmd('filetype on')
require('wd_lsp').setup()
vim.cmd('edit ' .. vim.fn.fnameescape(fixture))
check(vim.bo.filetype == 'wd', 'filetype is "' .. vim.bo.filetype .. '"')
-- The source is code page 850: its byte 0x8E is the letter Ä, and it is written back as it was.
check(vim.bo.fileencoding == 'cp850', 'fileencoding is "' .. vim.bo.fileencoding .. '"')
check(vim.fn.getline(5):find('ITÄLIC_ON', 1, true) ~= nil, 'line 5 reads "' .. vim.fn.getline(5) .. '"')
local copy = vim.fn.tempname() .. '.wd'
vim.cmd('silent write ' .. vim.fn.fnameescape(copy))
check(table.concat(vim.fn.readfile(copy, 'b'), '\n') == table.concat(vim.fn.readfile(fixture, 'b'), '\n'),
  'the source written back differs from the one read')

local buffer = vim.api.nvim_get_current_buf()
local got = vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20)
check(got, 'no diagnostics within 10 s')
if got then
  local d = vim.diagnostic.get(buffer)[1]
  check(d.lnum == 3 and d.col == 4 and d.end_col == 8,
    string.format('diagnostic at %d:%d-%d, not 3:4-8', d.lnum, d.col, d.end_col))
  check(d.message == 'Illegal command NOPE', 'message "' .. d.message .. '"')
  check(d.severity == vim.diagnostic.severity.ERROR, 'severity ' .. tostring(d.severity))
end
local clients = vim.lsp.buf_get_clients(buffer)
local count = 0
for _, client in pairs(clients) do
  count = count + 1
  check(client.name == 'wdr', 'client named ' .. client.name)
end
check(count == 1, count .. ' clients attached, not 1')
check(vim.bo[buffer].omnifunc == 'v:lua.vim.lsp.omnifunc', 'omnifunc is "' .. vim.bo[buffer].omnifunc .. '"')

-- An edit that mends the line reaches the server, whose answer replaces the diagnostics.
vim.api.nvim_buf_set_lines(buffer, 3, 4, false, { '    BOLD_ON     <27>F' })
check(vim.wait(10000, function() return #vim.diagnostic.get(buffer) == 0 end, 20),
  'the diagnostic stayed after the line was changed')

-- A second source of the same folder goes to the same server.
vim.cmd('edit ' .. vim.fn.fnameescape(vim.fn.fnamemodify(fixture, ':h') .. '/second.wd'))
vim.wait(2000, function() return next(vim.lsp.buf_get_clients(0)) ~= nil end, 20)
check(#vim.lsp.get_active_clients() == 1, #vim.lsp.get_active_clients() .. ' servers running, not 1')

vim.lsp.stop_client(vim.lsp.get_active_clients())
vim.wait(3000, function() return #vim.lsp.get_active_clients() == 0 end, 20)

if #failures > 0 then
  io.stdout:write('neovim set-up: ' .. table.concat(failures, '\nneovim set-up: ') .. '\n')
  vim.cmd('cquit')
end
io.stdout:write('neovim set-up: diagnostics shown\n')
vim.cmd('qall!')
