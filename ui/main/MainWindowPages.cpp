#include "ui/main/MainWindowPages.h"

#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1024;
constexpr int kBodyTop = 150;
constexpr int kBodyHeight = 570;

template <class T>
T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y,
                    int w = 140, int h = 34)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setGeometry(x, y, w, h);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int x, int y, int w = 200,
              int h = 24)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setGeometry(x, y, w, h);
    return l;
}

QLineEdit *edit(QWidget *parent, const QString &name, int x, int y, int w = 260, int h = 28)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setGeometry(x, y, w, h);
    return e;
}

PictureBox *picture(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *p = named(new PictureBox(parent), name);
    p->setGeometry(x, y, w, h);
    return p;
}

QWidget *page(QTabWidget *body, const QString &name, const QString &caption,
              const QString &background)
{
    auto *p = named(new QWidget, name);
    body->addTab(p, caption);
    if (!background.isEmpty()) {
        auto *fundo = picture(p, background, 0, 0, kWidth, kBodyHeight);
        fundo->setStretch(true);
    }
    return p;
}

QLabel *title(QWidget *parent, const QString &name, const QString &text)
{
    auto *t = label(parent, name, text, 40, 18, kWidth - 80, 34);
    t->setProperty("role", u"title"_s);
    return t;
}

// A strip of tiles; its background picture gets the page's carousel picture name.
TPanelCarrossel *carousel(QWidget *parent, const QString &name, const QString &pictureName, int y,
                          int h)
{
    auto *c = named(new TPanelCarrossel(parent), name);
    c->setGeometry((kWidth - 697) / 2, y, 697, h);
    if (!pictureName.isEmpty())
        c->ImageFundo->setObjectName(pictureName);
    return c;
}

// Search box with its search and clear buttons, at the top right of a list page.
void searchBox(QWidget *parent, const QString &suffix)
{
    edit(parent, u"edtPesquisar"_s + suffix, kWidth - 400, 22, 220, 28);
    button(parent, u"btnPesquisar"_s + suffix, u"BUSCAR"_s, kWidth - 172, 20, 70, 32);
    button(parent, u"btnLimpar"_s + suffix, u"LIMPAR"_s, kWidth - 96, 20, 70, 32);
}

constexpr int kRowTop = 500;
constexpr int kRowButtonWidth = 150;
constexpr int kRowButtonHeight = 36;
constexpr int kRowGap = 8;

// Places the buttons side by side, centred on the page.
void centreRow(const QList<QPushButton *> &buttons)
{
    const int count = int(buttons.size());
    int x = (kWidth - count * kRowButtonWidth - (count - 1) * kRowGap) / 2;
    for (QPushButton *b : buttons) {
        b->move(x, kRowTop);
        x += kRowButtonWidth + kRowGap;
    }
}

// The row of buttons at the bottom of a page.
void buttonRow(QWidget *parent, const QList<QPair<QString, QString>> &buttons)
{
    QList<QPushButton *> row;
    for (const auto &[name, text] : buttons)
        row.append(button(parent, name, text, 0, kRowTop, kRowButtonWidth, kRowButtonHeight));
    centreRow(row);
}

void buildLogin(QTabWidget *body)
{
    QWidget *p = page(body, u"TabSheetLogin"_s, u"Login"_s, u"imgFundoLogin"_s);
    // The login box: its picture, the two boxes with their labels and the button.
    auto *box = named(new QWidget(p), u"pnlLogin"_s);
    // The boxes sit below the picture's heading, which takes its top 100 pixels.
    box->setGeometry((kWidth - 320) / 2, 50, 320, 260);
    picture(box, u"ImageLogin"_s, 0, 0, 320, 260)->setStretch(true);
    label(box, u"lblLoginNome"_s, u"Nome de usuário"_s, 30, 88, 260);
    edit(box, u"EditUsuario"_s, 30, 112);
    label(box, u"lblLoginSenha"_s, u"Senha"_s, 30, 160, 260);
    edit(box, u"EditSenha"_s, 30, 184)->setEchoMode(QLineEdit::Password);
    auto *remember = named(new QCheckBox(box), u"chkLembrarUsuario"_s);
    remember->setGeometry(30, 184, 20, 20);
    remember->hide();
    label(box, u"lblLembrarSenha"_s, u"Lembrar-me"_s, 54, 182, 200)->hide();
    auto *login = picture(box, u"btnLogin"_s, 30, 220, 260, 36);
    login->setStretch(true);
    login->setCursor(Qt::PointingHandCursor);
    auto *caption = label(login, u"lblBtnLogin"_s, u"LOGIN"_s, 0, 0, 260, 36);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *valida = label(box, u"lblValidaLogin"_s, {}, 10, 270, 300);
    valida->setAlignment(Qt::AlignCenter);
    valida->setProperty("role", u"error"_s);

    const int x = (kWidth - 540) / 2;
    button(p, u"btnLoginCadastrese"_s, u"CADASTRE-SE"_s, x, 400, 170, 30);
    button(p, u"btnLoginRecuperarSenha"_s, u"RECUPERAR SENHA"_s, x + 185, 400, 170, 30);
    button(p, u"btnLoginAtualizarCadastro"_s, u"ATUALIZAR CADASTRO"_s, x + 370, 400, 170, 30);
    auto *servers = named(new QComboBox(p), u"cbbServidor"_s);
    servers->addItems({u"BR"_s, u"CN"_s, u"SG"_s});
    servers->setCurrentIndex(0);
    servers->setGeometry(kWidth - 100, 520, 80, 26);
    servers->hide();
    label(p, u"lblWindowsXP"_s, {}, 20, 530, 600)->hide();
}

void buildCentrais(QTabWidget *body)
{
    QWidget *p = page(body, u"TabSheetCentrais"_s, u"Centrais"_s, u"imgFundoCentrais"_s);
    title(p, u"LabelTituloCentrais"_s, u"CENTRAIS DISPONÍVEIS"_s);
    carousel(p, u"PanelCarrosselCentrais"_s, u"ImageCarrosselCentrais"_s, 90, 300);
    buttonRow(p, {{u"btnCentraisVoltar"_s, u"VOLTAR"_s},
                  {u"btnCentraisApagar"_s, u"APAGAR"_s},
                  {u"btnCentraisReconhecer"_s, u"RECONHECER"_s},
                  {u"btnCentraisImportarConfiguracoesUsuario"_s, u"IMPORTAR"_s}});
}

void buildDispositivos(QTabWidget *body)
{
    QWidget *p =
        page(body, u"TabSheetDispositivos"_s, u"Dispositivos"_s, u"imgFundoDispositivos"_s);
    title(p, u"LabelTituloDispositivos"_s, u"DISPOSITIVOS DISPONÍVEIS"_s);
    searchBox(p, u"Dispositivos"_s);
    carousel(p, u"PanelCarrosselDispositivos"_s, u"ImageCarrosselDispositivos"_s, 90, 300);
    buttonRow(p, {{u"btnDispositivosVoltar"_s, u"VOLTAR"_s},
                  {u"btnDispositivosApagar"_s, u"APAGAR"_s},
                  {u"btnDispositivosRegistrarCentral"_s, u"REGISTRAR NA CENTRAL"_s},
                  {u"btnDispositivosAdicionar"_s, u"ADICIONAR"_s},
                  {u"btnDispositivosSync"_s, u"SYNC"_s},
                  {u"btnDispositivosAvancar"_s, u"AVANÇAR"_s}});
}

void buildCortinas(QTabWidget *body)
{
    QWidget *p = page(body, u"TabCortinas"_s, u"Cortinas"_s, u"imgFundoCortinas"_s);
    title(p, u"LabelTituloCortinas"_s, u"CORTINAS CADASTRADAS"_s);
    searchBox(p, u"Cortinas"_s);
    carousel(p, u"PanelCarrosselCortinas"_s, u"ImageCarrosselCortinas"_s, 90, 300);
    buttonRow(p, {{u"btnCortinaVoltar"_s, u"VOLTAR"_s},
                  {u"btnCortinaApagar"_s, u"APAGAR"_s},
                  {u"btnCortinaAdicionar"_s, u"ADICIONAR"_s},
                  {u"btnCortinaAdicionarVarios"_s, u"ADICIONAR VÁRIOS"_s},
                  {u"btnCortinasSync"_s, u"SYNC"_s},
                  {u"btnCortinaAvancar"_s, u"AVANÇAR"_s}});
}

void buildIAV(QTabWidget *body)
{
    QWidget *p = page(body, u"TabSheetIAV"_s, u"IAVs"_s, u"imgFundoIAVS"_s);
    title(p, u"LabelTituloIAVs"_s, u"IR BLASTERS DISPONÍVEIS"_s);
    carousel(p, u"PanelCarrosselIAVs"_s, {}, 90, 300);
    buttonRow(p, {{u"btnIAVVoltar"_s, u"VOLTAR"_s},
                  {u"btnIAVInicio"_s, u"INÍCIO"_s},
                  {u"btnIAVAvancar"_s, u"AVANÇAR"_s}});
}

void buildControles(QTabWidget *body)
{
    QWidget *p = page(body, u"TabSheetControles"_s, u"Controles"_s, u"imgFundoControles"_s);
    title(p, u"LabelTituloControles"_s, u"CONTROLES REMOTOS"_s);
    searchBox(p, u"Controles"_s);
    carousel(p, u"PanelCarrosselControles"_s, u"ImageCarrosselControles"_s, 90, 300);
    buttonRow(p, {{u"btnControlesVoltar"_s, u"VOLTAR"_s},
                  {u"btnControlesApagar"_s, u"APAGAR"_s},
                  {u"btnControlesApagarTudo"_s, u"APAGAR TUDO"_s},
                  {u"btnControlesAdicionar"_s, u"ADICIONAR"_s},
                  {u"btnControlesSync"_s, u"SYNC"_s},
                  {u"btnControlesAvancar"_s, u"AVANÇAR"_s}});
}

void buildIRs(QTabWidget *body)
{
    QWidget *p = page(body, u"TabSheetIR"_s, u"IRs"_s, u"imgFundoIRs"_s);
    title(p, u"LabelTituloIRs"_s, u"BOTÕES DE CONTROLE REMOTO"_s);
    searchBox(p, u"BotoesControles"_s);
    carousel(p, u"PanelCarrosselIRs"_s, u"ImageCarrosselIRs"_s, 90, 300);
    buttonRow(p, {{u"btnIRsVoltar"_s, u"VOLTAR"_s},
                  {u"btnIRsApagar"_s, u"APAGAR"_s},
                  {u"btnIRsAdicionar"_s, u"ADICIONAR"_s},
                  {u"btnIRsAdicionarVarios"_s, u"ADICIONAR VÁRIOS"_s},
                  {u"btnIRSSync"_s, u"SYNC"_s},
                  {u"btnIRsAvancar"_s, u"AVANÇAR"_s}});
}

void buildCameras(QTabWidget *body)
{
    QWidget *p = page(body, u"TabCameras"_s, {}, u"imgFundoCameras"_s);
    title(p, u"LabelTituloCameras"_s, u"CÂMERAS"_s);
    carousel(p, u"PanelCarrosselCameras"_s, u"ImageCarrosselCameras"_s, 90, 300);
    buttonRow(p, {{u"btnCameraVoltar"_s, u"VOLTAR"_s},
                  {u"btnCameraInicio"_s, u"INÍCIO"_s},
                  {u"btnCameraApagar"_s, u"APAGAR"_s},
                  {u"btnCameraReconhecer"_s, u"RECONHECER"_s},
                  {u"btnCameraAvancar"_s, u"AVANÇAR"_s}});
}

void buildConfiguracoes(QTabWidget *body)
{
    QWidget *p = page(body, u"TabSheetConfiguracoes"_s, u"Configurações"_s, {});
    auto *area = named(new QFrame(p), u"pnlConfiguracao"_s);
    area->setGeometry(20, 10, kWidth - 40, 470);
    area->setFrameShape(QFrame::StyledPanel);
    buttonRow(p, {{u"btnConfiguracaoVoltar"_s, u"VOLTAR"_s},
                  {u"btnConfiguracaoInicio"_s, u"INÍCIO"_s},
                  {u"btnConfiguracaoRecarregar"_s, u"RECARREGAR PÁGINA"_s},
                  {u"btnConfiguracaoAvancar"_s, u"AVANÇAR"_s}});
}

void buildConclusao(QTabWidget *body)
{
    QWidget *p = page(body, u"TabSheetConclusao"_s, u"Conclusão"_s, {});
    auto *animation = picture(p, u"ImageEnvioConclusao"_s, (kWidth - 240) / 2, 60, 240, 240);
    animation->setCenter(true);
    auto *status = label(p, u"TextEnvioGeral"_s, {}, 40, 330, kWidth - 80, 40);
    status->setAlignment(Qt::AlignCenter);
    status->setProperty("role", u"title"_s);
    buttonRow(p, {{u"btnConclusaoVoltar"_s, u"VOLTAR"_s},
                  {u"btnConclusaoInicio"_s, u"INÍCIO"_s},
                  {u"btnConclusaoEnviarConfiguracoes"_s, u"ENVIAR CONFIGURAÇÕES"_s}});
}

// Label and box pairs in two columns.
void formRows(QWidget *parent, const QList<QPair<QString, QString>> &rows, int x, int y)
{
    for (const auto &[labelName, editName] : rows) {
        label(parent, labelName, {}, x, y, 150, 28)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!editName.isEmpty())
            edit(parent, editName, x + 160, y, 260);
        y += 40;
    }
}

void buildCadastro(QTabWidget *body)
{
    QWidget *p = page(body, u"TabCadastro"_s, u"Cadastro"_s, u"imgFundoCadastro"_s);
    formRows(p,
             {{u"lblNome"_s, u"EditCadastroNome"_s},
              {u"lblUsuario"_s, u"EditCadastroUsuario"_s},
              {u"lblSenha"_s, u"EditCadastroSenha"_s},
              {u"lblConfirmarSenha"_s, u"EditCadastroSenhaConfirma"_s},
              {u"lblEmail"_s, u"EditCadastroEmail"_s}},
             40, 40);
    formRows(p,
             {{u"lblCep"_s, u"EditCadastroEndCep"_s},
              {u"lblEndereco"_s, u"EditCadastroAddress1"_s},
              {{}, u"EditCadastroAddress2"_s},
              {{}, u"EditCadastroAddress3"_s},
              {u"lblCidade"_s, u"EditCadastroEndCidade"_s},
              {u"lblUF"_s, u"EditCadastroEndUF"_s},
              {u"lblPais"_s, u"EditCadastroEndPais"_s}},
             500, 40);
    for (const char *name : {"EditCadastroSenha", "EditCadastroSenhaConfirma"})
        p->findChild<QLineEdit *>(QLatin1String(name))->setEchoMode(QLineEdit::Password);
    buttonRow(p, {{u"btnCadastroVoltar"_s, u"VOLTAR"_s},
                  {u"btnCadastroCadastrar"_s, u"CADASTRAR"_s},
                  {u"btnCadastroSair"_s, u"SAIR"_s}});
}

void buildAtualizacao(QTabWidget *body)
{
    QWidget *p = page(body, u"tsAtualizarCadastro"_s, u"Atualização"_s, {});
    formRows(p,
             {{u"lblAtualizacaoUsuarioBusca"_s, u"EditAtualizacaoUsuarioBusca"_s},
              {u"lblAtualizacaoSenhaBusca"_s, u"EditAtualizacaoSenhaBusca"_s}},
             40, 40);
    p->findChild<QLineEdit *>(u"EditAtualizacaoSenhaBusca"_s)->setEchoMode(QLineEdit::Password);
    button(p, u"btnAtualizacaoBuscarUsuario"_s, u"PROCURAR USUÁRIO"_s, 200, 130, 260, 34);
    auto *panel = named(new QFrame(p), u"pnlAtualizacaoInformacoes"_s);
    panel->setGeometry(480, 10, 520, 460);
    formRows(panel,
             {{u"lblAtualizacaoNome"_s, u"EditAtualizacaoNome"_s},
              {u"lblAtualizacaoEmail"_s, u"EditAtualizacaoEmail"_s},
              {u"lblAtualizacaoCEP"_s, u"editAtualizacaoCEP"_s},
              {u"lblAtualizacaoAddress"_s, u"editAtualizacaoAddress1"_s},
              {{}, u"editAtualizacaoAddress2"_s},
              {{}, u"editAtualizacaoAddress3"_s},
              {u"lblAtualizacaoCidade"_s, u"editAtualizacaoCidade"_s},
              {u"lblAtualizacaoUF"_s, u"editAtualizacaoUF"_s},
              {u"lblAtualizacaoPais"_s, u"editAtualizacaoPais"_s}},
             10, 10);
    buttonRow(p, {{u"btnAtualizacaoVoltar"_s, u"VOLTAR"_s},
                  {u"btnAtualizacaoAtualizar"_s, u"ATUALIZAR CADASTRO"_s},
                  {u"btnAtualizacaoSair"_s, u"SAIR"_s}});
}

void buildBanner(QWidget *root)
{
    auto *top = picture(root, u"ImageTop"_s, 0, 0, kWidth, 92);
    top->setStretch(true);
    auto *logo = picture(root, u"ImageLogoKivo"_s, 24, 10, 260, 72);
    logo->setProportional(true);
    label(root, u"lblMarca"_s, {}, 32, 14, 300, 44)->hide();
    label(root, u"lblMarcaSub"_s, {}, 34, 56, 300, 20)->hide();
    auto *partner = picture(root, u"ImageLogoVentrix"_s, kWidth - 224, 16, 200, 60);
    partner->setProportional(true);
    auto *sync = label(root, u"lblSincronizando"_s, {}, kWidth - 330, 66, 300, 22);
    sync->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sync->hide();

    const QList<QPair<QString, QString>> steps = {{u"ImageNavLogin"_s, u"LOGIN"_s},
                                                  {u"ImageNavCentrais"_s, u"CENTRAIS"_s},
                                                  {u"ImageNavDispositivos"_s, u"DISPOSITIVOS"_s},
                                                  {u"ImageNavCortinas"_s, u"CORTINAS"_s},
                                                  {u"ImageNavControles"_s, u"CONTROLES"_s},
                                                  {u"ImageNavIRs"_s, u"IRS"_s},
                                                  {u"ImageNavCameras"_s, u"CÂMERAS"_s},
                                                  {u"ImageNavConclusao"_s, u"CONCLUSÃO"_s}};
    auto *bar = named(new QFrame(root), u"pnlNavegacao"_s);
    bar->setGeometry(0, 92, kWidth, 58);
    const int w = kWidth / int(steps.size());
    for (int i = 0; i < steps.size(); ++i) {
        // The step's caption shows through wherever the brand picture leaves room.
        auto *caption = label(bar, steps[i].first + u"Caption"_s, steps[i].second, i * w, 0, w, 58);
        caption->setAlignment(Qt::AlignCenter);
        caption->setProperty("role", u"step"_s);
        // Each step picture shows the whole bar with its own step highlighted; they lie on
        // top of each other and the page shows its own.
        auto *step = picture(bar, steps[i].first, (kWidth - 760) / 2, 9, 760, 40);
        step->setCenter(true);
    }
}

} // namespace

void centreButtonRows(QTabWidget *body)
{
    for (int i = 0; i < body->count(); ++i) {
        QList<QPushButton *> row;
        for (QPushButton *b : body->widget(i)->findChildren<QPushButton *>()) {
            if (b->y() == kRowTop && b->height() == kRowButtonHeight)
                row.append(b);
        }
        std::sort(row.begin(), row.end(),
                  [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
        centreRow(row);
    }
}

QTabWidget *buildMainWindowPages(QMainWindow *window)
{
    auto *root = named(new QWidget(window), u"pnlPrincipal"_s);
    root->setFixedSize(kWidth, kBodyTop + kBodyHeight);
    window->setCentralWidget(root);
    buildBanner(root);

    auto *body = named(new QTabWidget(root), u"pgcBody"_s);
    body->setGeometry(0, kBodyTop, kWidth, kBodyHeight);
    body->setDocumentMode(true);
    buildLogin(body);
    buildCentrais(body);
    buildDispositivos(body);
    buildCortinas(body);
    buildIAV(body);
    buildControles(body);
    buildIRs(body);
    buildCameras(body);
    buildConfiguracoes(body);
    buildConclusao(body);
    buildCadastro(body);
    buildAtualizacao(body);
    return body;
}
