#pragma once
// The real sales window over the shop fixture's terminal, laid out for a
// 1366x768 screen, with the real recording and payment screen, ready for the
// first item: a sale keyed into it is paid and recorded as the program does.
// Made once the fixture's settings are in place; the shared instances go
// back when it goes.
#include "core/DataSet.h"
#include "core/ui/ModalDialogs.h"
#include "payments/InstalarPagamentos.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/uprinc.h"

#include <QLineEdit>

#include <memory>

namespace qvtest {

class JanelaDeVenda {
public:
    explicit JanelaDeVenda(const TLogin& login) : form_(std::make_unique<Tfrmprinc>())
    {
        setFrmprinc(form_.get());
        ModalDialogs::setMainWindow(form_.get());
        form_->Relayout({1366, 768});
        form_->login = login;
        form_->Terminal_numero_do_turno = 7;
        InstalarTelasDeVenda(nullptr);
        InstalarPagamentos();
        tblvenda().Open();
        tblvenda2().Open();
        form_->mostrarGradeVenda();
        LimparItem();
        PrepararProximoItem();
    }
    ~JanelaDeVenda()
    {
        InstalarServicosDePagamento(nullptr);
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
    }
    JanelaDeVenda(const JanelaDeVenda&) = delete;
    JanelaDeVenda& operator=(const JanelaDeVenda&) = delete;

    Tfrmprinc* operator->() { return form_.get(); }
    Tfrmprinc& janela() { return *form_; }

    // A code typed into the item field as the keys come, then ENTER.
    void digitar(const QString& codigo)
    {
        for (QChar c : codigo) {
            const QChar r = form_->edtrefKeyPress(c);
            if (!r.isNull())
                form_->edtref->insert(QString(r));
        }
        form_->edtrefKeyPress(QChar(13));
    }

private:
    std::unique_ptr<Tfrmprinc> form_;
};

} // namespace qvtest
