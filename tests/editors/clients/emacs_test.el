;;; emacs_test.el --- Tries editors/emacs/wd-mode.el with eglot  -*- lexical-binding: t -*-
;; Emacs opens errors.wd with wd-mode, eglot-ensure from the mode hook starts `wdr lsp' (the
;; stand-in server on the PATH, or with WD_SERVER=real the build's own), and Flymake must show
;; the server's diagnostic at its place; the build's own server must also answer an edit.
;; With WD_WDR naming wdr, wd-format-buffer must lay the buffer out as `wdr fmt' does.
;;   emacs --batch -l emacs_test.el ROOT FIXTURE
(package-initialize)
(require 'eglot)
(require 'flymake)
(let* ((root (nth 0 command-line-args-left))
       (fixture (nth 1 command-line-args-left))
       (failures '())
       (check (lambda (ok text) (unless ok (push text failures)))))
  (setq command-line-args-left nil)
  (add-to-list 'load-path (expand-file-name "editors/emacs" root))
  (require 'wd-mode)
  (add-hook 'wd-mode-hook #'eglot-ensure)
  (setq eglot-sync-connect t
        eglot-autoshutdown t)
  (condition-case err
      (with-current-buffer (find-file-noselect fixture)
        (funcall check (eq major-mode 'wd-mode) (format "major mode %s" major-mode))
        ;; The source is code page 850: its byte 0x8E is the letter Ä, and it is written
        ;; back as it was.
        (funcall check (eq (coding-system-base buffer-file-coding-system) 'cp850)
                 (format "coding system %s" buffer-file-coding-system))
        (funcall check (save-excursion (goto-char (point-min)) (search-forward "ITÄLIC_ON" nil t))
                 "no ITÄLIC_ON in the buffer")
        (let ((copy (make-temp-file "wd-copy" nil ".wd"))
              (bytes (lambda (file) (with-temp-buffer (set-buffer-multibyte nil)
                                      (insert-file-contents-literally file) (buffer-string)))))
          (write-region nil nil copy nil 'silent)
          (funcall check (equal (funcall bytes copy) (funcall bytes fixture))
                   "the source written back differs from the one read")
          (delete-file copy))
        ;; eglot-ensure connects after the command that opened the file.
        (run-hooks 'post-command-hook)
        (funcall check (eglot-current-server) "no server for the buffer")
        (let ((deadline (+ (float-time) 10)))
          (while (and (null (flymake-diagnostics)) (< (float-time) deadline))
            (when (bound-and-true-p flymake-mode) (flymake-start))
            (accept-process-output nil 0.05)))
        (let ((diagnostics (flymake-diagnostics)))
          (funcall check (= (length diagnostics) 1) (format "%d diagnostics, not 1" (length diagnostics)))
          (when diagnostics
            (let* ((d (car diagnostics))
                   (beg (flymake-diagnostic-beg d)))
              (funcall check (equal (list (line-number-at-pos beg)
                                          (save-excursion (goto-char beg) (current-column))
                                          (- (flymake-diagnostic-end d) beg))
                                    '(4 4 4))
                       (format "diagnostic at line %d column %d" (line-number-at-pos beg)
                               (save-excursion (goto-char beg) (current-column))))
              (funcall check (string-match-p "Illegal command NOPE" (flymake-diagnostic-text d))
                       (format "text %S" (flymake-diagnostic-text d)))
              (funcall check (eq (flymake-diagnostic-type d) 'eglot-error)
                       (format "type %s" (flymake-diagnostic-type d))))))
        ;; On the build's own server, an edit reaches the server, whose answer names the new
        ;; word; the line is put back for the formatting below.
        (when (equal (getenv "WD_SERVER") "real")
          (save-excursion
            (goto-char (point-min))
            (forward-line 3)
            (let ((old (buffer-substring (line-beginning-position) (line-end-position)))
                  (deadline (+ (float-time) 10))
                  (found nil))
              (delete-region (line-beginning-position) (line-end-position))
              (insert "    OOPS        <27>F")
              ;; eglot sends changes when Emacs goes idle, which a batch Emacs never does: the
              ;; idle timers run as they would.
              (mapc #'timer-event-handler (copy-sequence timer-idle-list))
              (while (and (not found) (< (float-time) deadline))
                (flymake-start)
                (accept-process-output nil 0.05)
                (setq found (seq-find (lambda (d) (string-match-p "Illegal command OOPS"
                                                                  (flymake-diagnostic-text d)))
                                      (flymake-diagnostics))))
              (funcall check found "no diagnostic for the changed line")
              (delete-region (line-beginning-position) (line-end-position))
              (insert old))))
        ;; Comments follow the line's rule: a double quote before the "!" keeps the line whole.
        (font-lock-ensure)
        (goto-char (point-min))
        (funcall check (eq (get-text-property (point) 'face) 'font-lock-comment-face)
                 "the first line is no comment")
        (forward-line 2)
        (search-forward "!")
        (funcall check (not (eq (get-text-property (1- (point)) 'face) 'font-lock-comment-face))
                 "the \"!\" after a double quote is shown as a comment")
        (when (eglot-current-server) (eglot-shutdown (eglot-current-server)))
        ;; wd-format-buffer lays the buffer out as wdr fmt lays out the file.
        (when (getenv "WD_WDR")
          (let ((expected (with-temp-buffer
                            (let ((coding-system-for-read 'cp850))
                              (call-process (getenv "WD_WDR") nil t nil "fmt" fixture))
                            (buffer-string))))
            (funcall check (not (equal expected (buffer-string))) "wdr fmt gave no other layout")
            (wd-format-buffer)
            (funcall check (equal expected (buffer-string))
                     "the buffer after wd-format-buffer is not what wdr fmt writes"))))
    (error (funcall check nil (format "error: %S" err))))
  (if failures
      (progn (dolist (f (reverse failures)) (princ (format "emacs set-up (eglot): %s\n" f)))
             (kill-emacs 1))
    (princ (format "emacs set-up (eglot): diagnostics shown%s\n"
                   (if (getenv "WD_WDR") ", buffer formatted" "")))
    (kill-emacs 0)))
