/*
 * Sets the texts of named controls in a window from the message table. TransLateComponents pairs
 * each message with the object names that show it, and setCaption looks each name up among the
 * window's descendants and writes the text through whichever of label, button or action the object
 * turns out to be. A name with no match, or an object of another kind, is passed over without any
 * error, so the window keeps its fixed caption there.
 */
#include "ui/startup/TransLateComponents.h"

#include "app/Messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QWidget>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// findChild searches the whole tree of child objects and returns one match, so if two descendants
// share a name only that one gets the text. The search is over QObject rather than QWidget, which
// is what lets the QAction branch find actions at all.
void setCaption(QWidget *window, const char *name, const QString &text)
{
    QObject *control = window->findChild<QObject *>(QLatin1String(name));
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setText(text);
}

// Applies the same text to each name in turn; an empty list changes nothing.
void setCaptions(QWidget *window, std::initializer_list<const char *> names, const QString &text)
{
    for (const char *name : names)
        setCaption(window, name, text);
}

} // namespace

// Each call writes every caption again, so running it twice gives the same result. A control that
// this window lacks is simply skipped.
void TransLateComponents(QWidget *w)
{
    setCaptions(w, {"lblSincronizando"}, MSG_SINCRONIZANDO);
    setCaptions(w, {"btnLoginCadastrese"}, BT_CADASTRE_SE);
    setCaptions(w, {"btnLoginRecuperarSenha"}, BT_REC_SENHA);
    setCaptions(w, {"btnLoginAtualizarCadastro", "btnAtualizacaoAtualizar"}, BT_ATU_CADASTRO);
    // Eleven controls on different pages get the one BT_VOLTAR text; each name is still looked up
    // on its own.
    setCaptions(w,
                {"btnAtualizacaoVoltar", "btnCentraisVoltar", "btnDispositivosVoltar",
                 "btnCortinaVoltar", "btnIAVVoltar", "btnControlesVoltar", "btnIRsVoltar",
                 "btnCameraVoltar", "btnConfiguracaoVoltar", "btnConclusaoVoltar",
                 "btnCadastroVoltar"},
                BT_VOLTAR);
    setCaptions(w, {"btnCentraisReconhecer", "btnCameraReconhecer"}, BT_RECONHECER);
    setCaptions(w, {"btnCentraisImportarConfiguracoesUsuario"}, BT_IMPORTAR_CONFIGURACOES);
    setCaptions(w,
                {"btnCameraApagar", "btnCentraisApagar", "btnDispositivosApagar",
                 "btnCortinaApagar", "btnControlesApagar", "btnIRsApagar"},
                BT_APAGAR);
    setCaptions(w, {"btnDispositivosRegistrarCentral"}, BT_REGISTRAR_NA_CENTRAL);
    setCaptions(w,
                {"btnDispositivosAdicionar", "btnCortinaAdicionar", "btnControlesAdicionar",
                 "btnIRsAdicionar"},
                BT_ADICIONAR);
    setCaptions(w,
                {"btnDispositivosAvancar", "btnCortinaAvancar", "btnIAVAvancar",
                 "btnControlesAvancar", "btnIRsAvancar", "btnCameraAvancar",
                 "btnConfiguracaoAvancar"},
                BT_AVANCAR);
    setCaptions(w, {"btnCortinaAdicionarVarios", "btnIRsAdicionarVarios"}, BT_ADICIONAR_VARIOS);
    setCaptions(w,
                {"btnIAVInicio", "btnCameraInicio", "btnConfiguracaoInicio", "btnConclusaoInicio"},
                BT_INICIO);
    setCaptions(w, {"btnControlesApagarTudo"}, BT_APAGAR_TUDO);
    setCaptions(w, {"btnConfiguracaoRecarregar"}, BT_RECARREGAR_PAGINA);
    setCaptions(w, {"btnConclusaoEnviarConfiguracoes"}, BT_ENVIAR_CONFIGURACOES);
    setCaptions(w, {"btnCadastroCadastrar"}, BT_CADASTRAR);
    setCaptions(w, {"btnCadastroSair", "btnAtualizacaoSair"}, BT_SAIR);
    setCaptions(w, {"lblLoginNome"}, LB_NOME_LOGIN);
    setCaptions(w, {"lblLoginSenha"}, LB_SENHA_LOGIN);
    setCaptions(w, {"LabelTituloCentrais"}, LB_CENTRAIS_DISPONIVEIS);
    setCaptions(w, {"LabelTituloDispositivos"}, LB_DISPOSITIVOS_DISPONIVEIS);
    setCaptions(w, {"LabelTituloCortinas"}, LB_CORTINAS_CADASTRADAS);
    // One message can reach objects of different kinds, since setCaption picks the label, button
    // or action branch for each object it finds.
    setCaptions(w, {"LabelTituloIAVs", "pmiIAVs"}, LB_IR_BLASTERS_DISPONIVEIS);
    setCaptions(w, {"LabelTituloControles"}, LB_CONTROLES_REMOTOS);
    setCaptions(w, {"LabelTituloIRs"}, LB_BOTOES_CONTROLE_REMOTO);
    setCaptions(w, {"LabelTituloCameras"}, LB_CAMERAS);
    setCaptions(w, {"lblNome", "lblAtualizacaoNome"}, LB_NOME);
    setCaptions(w, {"lblUsuario", "lblAtualizacaoUsuarioBusca"}, LB_USUARIO);
    setCaptions(w, {"lblSenha", "lblAtualizacaoSenhaBusca"}, LB_SENHA);
    setCaptions(w, {"lblConfirmarSenha"}, LB_CONFIRMAR_SENHA);
    setCaptions(w, {"lblEmail", "lblAtualizacaoEmail"}, LB_EMAIL);
    setCaptions(w, {"lblCep", "lblAtualizacaoCEP"}, LB_CEP);
    setCaptions(w, {"lblEndereco", "lblAtualizacaoAddress"}, LB_ENDERECO);
    setCaptions(w, {"lblCidade", "lblAtualizacaoCidade"}, LB_CIDADE);
    setCaptions(w, {"lblUF", "lblAtualizacaoUF"}, LB_UF);
    setCaptions(w, {"lblPais", "lblAtualizacaoPais"}, LB_PAIS);
    setCaptions(w, {"lblLembrarSenha"}, LB_LEMBRAR_ME);
    setCaptions(w, {"btnAtualizacaoBuscarUsuario"}, BT_PROCURAR_USUARIO);
    setCaptions(w, {"pmiAtualizarFirmware"}, LB_ATUALIZAR_FIRMWARE);
    setCaptions(w, {"pmiAtualizarFirmwareTodas"}, LB_ATUALIZAR_FIRMWARE_TODAS);
    setCaptions(w, {"pmiSubstituirMVX", "pmiSubstituirdispositivo"}, LB_SUBSTITUIR_DISPOSITIVO);
    setCaptions(w, {"pmiSubstituircentral"}, LB_SUBSTITUIR_CENTRAL);
    setCaptions(w, {"pmiAlterarIDCentral"}, MSG_ALTERAR_ORDEM);
    // A misspelt name anywhere in these lists fails silently in the same way and leaves that
    // control's fixed caption in place.
    setCaptions(w, {"btnDispositivosSync", "btnCortinasSync", "btnControlesSync", "btnIRSSync"},
                BT_SYNC);
}
