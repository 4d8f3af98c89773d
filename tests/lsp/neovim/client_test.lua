-- Neovim as the client of `wdr lsp`: open a source with faults, read the diagnostics, follow a
-- definition, rename a block, format a line and then the file. Run as
--   nvim --headless --clean -c 'luafile client_test.lua'
-- with WDR (the wdr program), SOURCE (a copy of faults.wd to edit) and FORMAT (a program that
-- formats its first file into its second) in the environment. Exits 0 when every check holds, 1 otherwise; each
-- wait is bounded, so a silent server fails the test instead of hanging it.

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
  local ok = vim.wait(timeout, condition, 20)
  if not ok then error('timed out waiting for ' .. what) end
end

local function lines()
  return vim.api.nvim_buf_get_lines(0, 0, -1, false)
end

local function run()
  local source = assert(os.getenv('SOURCE'), 'SOURCE is not set')
  vim.cmd('edit ' .. vim.fn.fnameescape(source))
  local buffer = vim.api.nvim_get_current_buf()

  local client = vim.lsp.start_client({
    name = 'wdr',
    cmd = { assert(os.getenv('WDR'), 'WDR is not set'), 'lsp' },
    root_dir = vim.fn.fnamemodify(source, ':h'),
    init_options = { codePage = '850' },
  })
  assert(client, 'the server did not start')
  vim.lsp.buf_attach_client(buffer, client)
  wait('initialize', function()
    local c = vim.lsp.get_client_by_id(client)
    return c ~= nil and c.initialized
  end)

  -- Diagnostics: the compiler's messages on their lines (0-based here), each range on its
  -- line and covering the bytes at fault; the errors alone, since the warnings depend on the
  -- linter's checks.
  local errors = { severity = vim.diagnostic.severity.ERROR }
  wait('diagnostics', function() return #vim.diagnostic.get(buffer, errors) > 0 end)
  local expected = {
    { 4, 4, 10, 'Illegal command BOLDON' },
    { 21, 18, 19, 'Illegal TYPEFACE' },  -- the B of "A,B"
    { 22, 0, 9, 'MODEL MIN_X not specified' },
    { 22, 0, 9, 'MODEL MIN_Y not specified' },
  }
  local got = vim.diagnostic.get(buffer, errors)
  table.sort(got, function(x, y)
    if x.lnum ~= y.lnum then return x.lnum < y.lnum end
    return x.message < y.message
  end)
  check(#got == #expected, 'diagnostics: ' .. #got .. ' errors')
  for i, e in ipairs(expected) do
    local d = got[i] or {}
    local text = lines()[e[1] + 1]
    local where = string.format('%s:%s-%s %s', d.lnum, d.col, d.end_col, d.message)
    check(d.lnum == e[1] and d.end_lnum == e[1] and d.message == e[4] and d.col <= e[2]
      and d.end_col >= e[3] and d.end_col <= #text, 'diagnostic ' .. i .. ': ' .. where)
  end

  -- Definition: from the WIDTH of the FONT to the WIDTHS block's name.
  vim.api.nvim_win_set_cursor(0, { 16, 20 })
  vim.lsp.buf.definition()
  wait('the jump to the definition', function()
    return vim.api.nvim_win_get_cursor(0)[1] ~= 16
  end)
  local cursor = vim.api.nvim_win_get_cursor(0)
  check(cursor[1] == 7 and cursor[2] == 7,
    'definition: cursor at ' .. cursor[1] .. ':' .. cursor[2])

  -- Rename the WIDTHS block from its definition: the block line and the font's use change.
  vim.lsp.buf.rename('SANS_W')
  wait('the rename', function() return lines()[7] ~= 'WIDTHS W' end)
  local after = lines()
  check(after[7] == 'WIDTHS SANS_W', 'rename: block line is "' .. after[7] .. '"')
  check(after[16] == '        WIDTH       SANS_W', 'rename: use is "' .. after[16] .. '"')

  -- Range formatting of line 4 alone: it takes its layout, euro sign and all, while lines 11
  -- and 12, which the formatter moves too, stay as they are.
  local before = lines()
  vim.lsp.buf.range_formatting(nil, { 4, 0 }, { 4, 3 })
  wait('the range formatting', function() return lines()[4] ~= before[4] end)
  local ranged = lines()
  check(ranged[4] == '    BOLD_ON     "<27>(s3B"                  ! 3 € a line',
    'range formatting: line 4 is "' .. ranged[4] .. '"')
  check(ranged[11] == before[11] and ranged[12] == before[12] and #ranged == #before,
    'range formatting: the lines outside the range stay')

  -- Formatting: the file becomes what the formatter makes of the renamed source. The line it
  -- moves holds a euro sign, which code page 850 lacks: the sign must stay as it was.
  local function contents(path)
    local file = assert(io.open(path, 'rb'))
    local text = file:read('*a')
    file:close()
    return text
  end
  vim.cmd('silent write')
  local reference = source .. '.formatted'
  vim.fn.system({ assert(os.getenv('FORMAT'), 'FORMAT is not set'), source, reference })
  check(vim.v.shell_error == 0, 'formatting: the reference was made')
  vim.lsp.buf.formatting_sync(nil, timeout)
  vim.cmd('silent write')
  check(contents(source) == contents(reference), 'formatting: the written file is the formatted source')

  vim.lsp.stop_client(client)
  wait('the server to stop', function() return vim.lsp.get_client_by_id(client) == nil end)
end

local ok, message = pcall(run)
if not ok then
  failures = failures + 1
  say('FAILED: ' .. tostring(message))
end
if failures == 0 then
  vim.cmd('qall!')
else
  vim.cmd('cquit 1')
end
