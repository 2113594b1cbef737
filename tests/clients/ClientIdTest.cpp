// The client's id barcode.
#include "clients/ClientId.h"
#include "core/DocumentChecks.h"

#include <gtest/gtest.h>

// Checks client ids: thirteen digits made of 54, five from the moment, the code's last five digits
// padded with zeros (123456 gives 23456) and an EAN-13 check digit over the other twelve.
TEST(ClientId, MomentCodeAndCheckDigit)
{
    const struct {
        int codigo;
        QTime hora;
        const char* id;
    } casos[] = {
        {25, QTime(10, 0, 0, 123), "5415123000250"},
        {25, QTime(10, 0, 0, 7), "5424157000259"},
        {123456, QTime(10, 0, 0, 0), "5424150234569"},
    };
    for (const auto& c : casos) {
        const QString id = IdCliente(c.codigo, QDateTime(QDate(2024, 7, 15), c.hora));
        EXPECT_EQ(id, QString::fromLatin1(c.id)) << c.id;
        EXPECT_EQ(id.right(1), DigitoEAN13(id.left(12)));
    }
}
