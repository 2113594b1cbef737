#pragma once
// The shop's header of the product reports: logo.bmp of the program folder
// and the company row (`sistema`) across `largura` report pixels.
#include "platform/report/Report.h"

void CabecalhoLoja(qvreport::Band& cab, qreal largura);
