-- Starts the driver-source language server, `wdr lsp`, for every buffer of filetype wd.
--
--   require('wd_lsp').setup()                                  -- wdr from the PATH
--   require('wd_lsp').setup({ cmd = { '/opt/wdc/bin/wdr', 'lsp' } })
--
-- One server runs per project folder: the nearest folder above the file that holds a .git
-- folder, or else the file's own folder. Works with Neovim 0.7 and later.
local M = {}

local defaults = {
  cmd = { 'wdr', 'lsp' },
  -- Files whose presence marks the top folder of a project.
  root_markers = { '.git' },
  -- Passed to the server as initializationOptions.
  init_options = nil,
  settings = nil,
  on_attach = nil,
}

local clients = {}  -- project folder -> client id

local function find_root(file, markers)
  local folder = vim.fn.fnamemodify(file, ':p:h')
  for _, marker in ipairs(markers) do
    -- A folder's full name ends in a slash, a file's does not (.git is a file in a worktree).
    local found = vim.fn.finddir(marker, folder .. ';')
    if found ~= '' then return vim.fn.fnamemodify(found, ':p:h:h') end
    found = vim.fn.findfile(marker, folder .. ';')
    if found ~= '' then return vim.fn.fnamemodify(found, ':p:h') end
  end
  return folder
end

local function config(options, root)
  return {
    name = 'wdr',
    cmd = options.cmd,
    root_dir = root,
    init_options = options.init_options,
    settings = options.settings,
    on_attach = options.on_attach,
  }
end

-- Neovim 0.7: one client per project folder, kept here.
local function attach_07(options, buffer, root)
  local id = clients[root]
  if id == nil or vim.lsp.get_client_by_id(id) == nil then
    local settings = config(options, root)
    settings.on_exit = function() clients[root] = nil end
    id = vim.lsp.start_client(settings)
    if id == nil then
      vim.notify('wd_lsp: could not start ' .. table.concat(options.cmd, ' '), vim.log.levels.ERROR)
      return
    end
    clients[root] = id
  end
  vim.lsp.buf_attach_client(buffer, id)
end

local function attach(options, buffer)
  local file = vim.api.nvim_buf_get_name(buffer)
  if file == '' then return end
  local root = find_root(file, options.root_markers)
  if vim.lsp.start then
    -- Neovim 0.8 and later keep one client per name and folder themselves.
    vim.lsp.start(config(options, root), { bufnr = buffer })
  else
    attach_07(options, buffer, root)
  end
  -- Completion with CTRL-X CTRL-O, unless the user has chosen another.
  if vim.bo[buffer].omnifunc == '' then vim.bo[buffer].omnifunc = 'v:lua.vim.lsp.omnifunc' end
end

function M.setup(user)
  local options = vim.tbl_deep_extend('force', defaults, user or {})
  local group = vim.api.nvim_create_augroup('wd_lsp', { clear = true })
  vim.api.nvim_create_autocmd('FileType', {
    group = group,
    pattern = 'wd',
    callback = function(event) attach(options, event.buf) end,
  })
  -- Buffers that were opened before the set-up.
  for _, buffer in ipairs(vim.api.nvim_list_bufs()) do
    if vim.api.nvim_buf_is_loaded(buffer) and vim.bo[buffer].filetype == 'wd' then
      attach(options, buffer)
    end
  end
end

return M
