-- Neovim with the set-up of editors/ as a user has it: open a source whose line draws a
-- warning with a mend, take the quick fix the server offers through Neovim's own code action
-- menu, write the file and compare it with the mended source. Run as
--   nvim --headless -u NONE --cmd 'set rtp^=ROOT/editors/vim,ROOT/editors/nvim' -c 'luafile ...'
-- with WDR (the wdr program) and SOURCE (a scratch file to write) in the environment. Exits 0
-- when every check holds, 1 otherwise; each wait is bounded.

local timeout = 10000
local failures = 0

local function say(text)
  io.stderr:write(text .. '\n')
end

local function check(ok, what)
  if ok then
    say('ok: ' .. what)
  else
    failures = failures + 1
    say('FAILED: ' .. what)
  end
end

local function wait(what, condition)
  if not vim.wait(timeout, condition, 20) then error('timed out waiting for ' .. what) end
end

local function write(path, text)
  local file = assert(io.open(path, 'wb'))
  file:write(text)
  file:close()
end

local function contents(path)
  local file = assert(io.open(path, 'rb'))
  local text = file:read('*a')
  file:close()
  return text
end

local function driver(bold_on)
  return 'COMMANDS\n    RESET   "<27>E"\n    BOLD_ON ' .. bold_on .. '\nEND_COMMANDS\n'
end

local function run()
  local source = assert(os.getenv('SOURCE'), 'SOURCE is not set')
  write(source, driver('<27>(s3b'))
  vim.cmd('filetype on')
  require('wd_lsp').setup({ cmd = { assert(os.getenv('WDR'), 'WDR is not set'), 'lsp' } })
  vim.cmd('edit ' .. vim.fn.fnameescape(source))
  local buffer = vim.api.nvim_get_current_buf()
  check(vim.bo.filetype == 'wd', 'filetype is "' .. vim.bo.filetype .. '"')

  local function warned()
    for _, d in ipairs(vim.diagnostic.get(buffer)) do
      if d.lnum == 2 and d.message:find('not quoted', 1, true) then return true end
    end
    return false
  end
  wait('the warning on the BOLD_ON line', warned)

  -- The menu of actions answers with its first entry, as a user picking it would.
  local titles = {}
  vim.ui.select = function(items, options, choose)
    for _, item in ipairs(items) do table.insert(titles, (options.format_item(item))) end
    choose(items[1], 1)
  end
  vim.api.nvim_win_set_cursor(0, { 3, 4 })
  vim.lsp.buf.code_action()
  wait('the quick fix to be applied', function()
    return vim.api.nvim_buf_get_lines(buffer, 2, 3, false)[1] ~= '    BOLD_ON <27>(s3b'
  end)
  check(#titles == 1, #titles .. ' actions offered')
  check((titles[1] or ''):find('Fix: ', 1, true) ~= nil, 'the action is "' .. tostring(titles[1]) .. '"')
  vim.cmd('silent write')
  check(contents(source) == driver('"<27>(s3b"'), 'the written file is the mended source')
  wait('the warning to go', function() return not warned() end)
  check(#vim.diagnostic.get(buffer) == 0, 'no diagnostic is left')
end

local ok, message = pcall(run)
if not ok then
  failures = failures + 1
  say('FAILED: ' .. tostring(message))
end
for _, client in pairs(vim.lsp.get_active_clients()) do client.stop() end
if failures == 0 then
  vim.cmd('qall!')
else
  vim.cmd('cquit 1')
end
