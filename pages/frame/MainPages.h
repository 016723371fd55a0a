#pragma once

// The ids of the desktop program's pages; the table of pages puts them in this order.
namespace MainPages {
enum : int {
    TabSheetLogin = 0,
    TabSheetCentrais = 1,
    TabSheetDispositivos = 2,
    TabCortinas = 3,
    TabSheetIAV = 4,
    TabSheetControles = 5,
    TabSheetIR = 6,
    TabCameras = 7,
    TabSheetConfiguracoes = 8,
    TabSheetConclusao = 9,
    TabCadastro = 10,
    tsAtualizarCadastro = 11,
};
} // namespace MainPages
