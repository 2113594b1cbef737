#!/bin/sh
# A file-exchange card program for tests that first writes an interim
# message to the operator, waits a second and a half for the network, then
# writes its approval in place of it, the last line without a line break.
mkdir -p resp
printf '[TEF]\r\nMensagem_ao_operador=AGUARDE PROCESSANDO\r\n' > resp/tef.txt
sleep 1.5
printf '[TEF]\r\noperacao=VENDA\r\nvalor=1234,50\r\nNSU=000789\r\nCodigo_de_autorizacao=AUT99\r\nMensagem_ao_operador=TRANSACAO APROVADA' > resp/tef.txt
