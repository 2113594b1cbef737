#!/bin/sh
# A file-exchange card program for tests: started in its folder, it keeps a
# copy of the request and answers an approved sale in resp/tef.txt (CR LF,
# written aside and renamed, as a whole). $1, when given, is the NSU ("-"
# answers without one); $2 the document it names (none when not given). No
# "quando" key: the reader takes the moment of reading.
nsu=${1:-000123}
[ "$nsu" = "-" ] && nsu=
documento=${2:-}
cp req/tef.txt pedido-recebido.txt
mkdir -p resp
printf '[TEF]\r\noperacao=VENDA\r\ndocumento=%s\r\nvalor=1234,50\r\nrede=REDE TESTE\r\ndata=14/12/2026\r\nhora=10:31:05\r\nNSU=%s\r\nCodigo_de_autorizacao=AUT77\r\nNome_do_Cartao=VISA\r\nMensagem_ao_operador=TRANSACAO APROVADA\r\n' "$documento" "$nsu" > resp/tef.tmp
mv resp/tef.tmp resp/tef.txt
