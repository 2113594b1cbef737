#pragma once
// The hooks of `pos`: the services of its neighbours (NeighbourServices.h),
// the printing it asks for (ServicosImpressao.h) and the settings window
// (ServicosConfiguracao.h). Each is filled by its `Instalar…`, only from
// ProgramStartup (tests install fakes); the headers that use them include
// this one.
#include "core/Ganchos.h"

#include <functional>

class ProductServices;
class ClientServices;
class PaymentServices;
class SaleScreens;
class NFCeServices;
class TabServices;
class CashServices;
class NFeServices;

// The neighbours' services. Not owned; null restores the base class.
void InstalarServicosDeProdutos(ProductServices* services);
void InstalarServicosDeClientes(ClientServices* services);
void InstalarServicosDePagamento(PaymentServices* services);
void InstalarTelasDeVenda(SaleScreens* screens);
void InstalarServicosDaNFCe(NFCeServices* services);
void InstalarServicosDasAbas(TabServices* services);
void InstalarServicosDoCaixa(CashServices* services);
void InstalarServicosDaNFe(NFeServices* services);

// The settings window behind key 8 of the utilities menu.
void InstalarJanelaConfiguracoes(std::function<void()> abrir);

ListaDeGanchos GanchosDosVizinhos();
ListaDeGanchos GanchosDaImpressaoDoPdv();
ListaDeGanchos GanchosDaConfiguracao();

// All of them.
ListaDeGanchos GanchosDoPdv();
