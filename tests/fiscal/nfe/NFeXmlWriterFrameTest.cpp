#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include <iostream>

using namespace qvfiscal;
using namespace qvtest;

TEST_F(NFeWriterTest, Exploracao)
{
    TNFe nfe = NotaBase();
    Escreve(nfe);
    std::cout << writer->Document().Xml() << "\n";
    for (auto& a : writer->ListaDeAlertas()) std::cout << a << "\n";
    std::cout << Grupo(*writer, "infNFe/ide") << "\n";
}
