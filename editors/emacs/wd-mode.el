;;; wd-mode.el --- Printer driver sources (.WD) and their language server  -*- lexical-binding: t -*-

;; Keywords: languages
;; Package-Requires: ((emacs "27.1"))

;;; Commentary:

;; A major mode for printer driver sources, and the language server `wdr lsp' for eglot.
;;
;;   (add-to-list 'load-path "/path/to/editors/emacs")
;;   (require 'wd-mode)
;;   (add-hook 'wd-mode-hook #'eglot-ensure)   ; start the server with every source
;;
;; The mode itself only shows comments and the lines that open and close blocks; the language
;; server reports errors and warnings as you type (through Flymake), and serves go to
;; definition, references, rename, hover, completion and formatting (`eglot-format-buffer').
;; `wd-format-buffer' lays the buffer out with `wdr fmt' without the server. Set
;; `wd-lsp-program' and `wd-wdr-program' when wdr is not on the PATH.

;;; Code:

(require 'subr-x)

(defgroup wd nil
  "Printer driver sources."
  :group 'languages)

(defcustom wd-lsp-program '("wdr" "lsp")
  "The program and arguments that start the language server of driver sources."
  :type '(repeat string)
  :group 'wd)

(defcustom wd-wdr-program "wdr"
  "The wdr program, which `wd-format-buffer' runs."
  :type 'string
  :group 'wd)

(defconst wd-mode--blanks "[ \t\v\f\r\u00a0]"
  "The bytes that separate words: tab, VT, FF, CR, space, and 0xFF (code page 850).")

(defconst wd-mode--font-lock-keywords
  `(;; A "!" starts a comment only when no double quote comes before it on the line.
    ("^[^\"!\n]*\\(!.*\\)$" 1 font-lock-comment-face)
    (,(concat "^" wd-mode--blanks "*\\("
              (regexp-opt '("COMMANDS" "TYPEFACE" "TRANSLATES" "WIDTHS" "MODEL" "FONT"
                            "END_COMMANDS" "END_TYPEFACE" "END_TRANSLATES" "END_WIDTHS"
                            "END_MODEL" "END_FONT"))
              "\\)\\(?:" wd-mode--blanks "\\|!\\|$\\)")
     1 font-lock-keyword-face))
  "What `wd-mode' highlights by itself.")

(defvar wd-mode-syntax-table
  (let ((table (make-syntax-table)))
    ;; Neither "!" nor the double quote is a delimiter that holds across lines; font-lock
    ;; applies the line's rule instead.
    (modify-syntax-entry ?\" "." table)
    (modify-syntax-entry ?! "." table)
    (modify-syntax-entry ?_ "_" table)
    (modify-syntax-entry ?< "." table)
    (modify-syntax-entry ?> "." table)
    table)
  "Syntax table of `wd-mode'.")

;;;###autoload
(define-derived-mode wd-mode prog-mode "WD"
  "Major mode for printer driver sources."
  :syntax-table wd-mode-syntax-table
  (setq-local comment-start "! ")
  (setq-local comment-start-skip "!+[ \t]*")
  (setq-local comment-end "")
  ;; Keywords are matched in any case, as the compiler folds them.
  (setq-local font-lock-defaults '(wd-mode--font-lock-keywords t t)))

(defun wd-format-buffer ()
  "Lay the buffer out as `wdr fmt' does, without the language server."
  (interactive)
  (let ((source (make-temp-file "wd-fmt" nil ".wd"))
        (errors (make-temp-file "wd-fmt-errors"))
        (output (generate-new-buffer " *wdr fmt*"))
        (coding buffer-file-coding-system))
    (unwind-protect
        ;; wdr fmt reads a file; the bytes go there and come back in the buffer's coding.
        (let ((coding-system-for-write coding)
              (coding-system-for-read coding))
          (write-region nil nil source nil 'silent)
          (let ((status (call-process wd-wdr-program nil (list output errors) nil "fmt" source)))
            (unless (eql status 0)
              (error "wdr fmt failed (%s): %s" status
                     (with-temp-buffer
                       (insert-file-contents errors)
                       (string-trim (buffer-string)))))
            (replace-buffer-contents output)))
      (delete-file source)
      (delete-file errors)
      (kill-buffer output))))

;;;###autoload
(add-to-list 'auto-mode-alist '("\\.[wW][dD]\\'" . wd-mode))
;; The compiler reads bytes of code page 850; the line ends are found as Emacs finds them.
;;;###autoload
(modify-coding-system-alist 'file "\\.[wW][dD]\\'" 'cp850)

(defvar eglot-server-programs)
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs
               `(wd-mode . ,(lambda (&rest _) wd-lsp-program))))

(provide 'wd-mode)
;;; wd-mode.el ends here
