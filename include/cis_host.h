// SPDX-License-Identifier: GPL-3.0-or-later
/* The CompuServe host's side of the log-on dialogue, as the CompuServe plug-in
 * and the application's own scripted log-on both meet it. Plain C, no other
 * header needed. */
#ifndef CIS_HOST_H
#define CIS_HOST_H

/* The host asks for these, in this order, after a line wakes it. */
#define CIS_HOST_PROMPT "Host Name:"
#define CIS_USER_PROMPT "User ID:"
#define CIS_PASSWORD_PROMPT "Password:"
/* What the host is told at "Host Name:". */
#define CIS_HOST_NAME "CIS"
/* The start of the host's refusal of a user ID, and the whole line of it. */
#define CIS_BAD_USER "?? LOGISX"
#define CIS_BAD_USER_LINE CIS_BAD_USER " - Illegal syntax - try again"
/* The main prompt, after a good password and after every command. A wrong
 * password is answered with CIS_PASSWORD_PROMPT once more. */
#define CIS_MAIN_PROMPT "!"

#endif
