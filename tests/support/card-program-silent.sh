#!/bin/sh
# A file-exchange card program for tests that takes the request and never
# answers.
cp req/tef.txt pedido-recebido.txt
