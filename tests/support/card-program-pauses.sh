#!/bin/sh
# A file-exchange card program for tests that writes its answer in place in
# two steps, as one that waits for the network in between: the section
# header first, the approval a second and a half later.
mkdir -p resp
printf '[TEF]\r\n' > resp/tef.txt
sleep 1.5
printf 'operacao=VENDA\r\nvalor=1234,50\r\nNSU=000456\r\nCodigo_de_autorizacao=AUT88\r\nMensagem_ao_operador=TRANSACAO APROVADA\r\n' >> resp/tef.txt
