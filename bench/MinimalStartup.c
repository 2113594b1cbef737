/* The start-up reference of the qvtool benchmark: a small command-line
   program on the same libxml2 and OpenSSL that prints a usage line. */
#include <libxml/parser.h>
#include <openssl/crypto.h>
#include <stdio.h>

int main(void)
{
    xmlInitParser();
    OPENSSL_init_crypto(0, NULL);
    puts("usage: minimal <routine> [arguments...]");
    xmlCleanupParser();
    return 0;
}
