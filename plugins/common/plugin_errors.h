/* The failure codes the service plug-ins leave in lUserError, beside the
 * engine's own (time-out -1, closed -2, buffer full -4, port not opened -80).
 * They travel zero-extended like those: -88 is read through LastError as 65448. */
#ifndef PLUGIN_ERRORS_H
#define PLUGIN_ERRORS_H

#define PLUGIN_ERR_BUSY 0xFFAF          /* -81: the number was busy */
#define PLUGIN_ERR_NOCARRIER 0xFFAE     /* -82: the dial ended without a carrier */
#define PLUGIN_ERR_NODIALTONE 0xFFAD    /* -83: the modem heard no dial tone */
#define PLUGIN_ERR_NOANSWER 0xFFAC      /* -84: nobody answered the call */
#define PLUGIN_ERR_BADUSER 0xFFAB       /* -85: the host refused the user ID */
#define PLUGIN_ERR_BADPASSWORD 0xFFAA   /* -86: the host refused the password */
#define PLUGIN_ERR_LINELOST 0xFFA9      /* -87: the carrier was lost during the session */
#define PLUGIN_ERR_UNKNOWNSYMBOL 0xFFA8 /* -88: the quote service does not know the symbol */
#define PLUGIN_ERR_BADREPLY 0xFFA7      /* -89: a reply that could not be read */
#define PLUGIN_ERR_NOTONLINE 0xFFA6     /* -90: no session with the service */
#define PLUGIN_ERR_UNSUPPORTED 0xFFA5   /* -91: the plug-in does not offer this */
#define PLUGIN_ERR_NONUMBER 0xFFA4      /* -92: no phone number to dial */

#endif
