#pragma once

// Where a navigation button of a page leads; the page flow carries it out.
enum class NavigationAction {
    ShowCadastro,
    ShowAtualizacao,
    BackToLogin, // from the registration or update page
    PreviousPage,
    GoCentrais,
    GoDispositivos,
    GoCameras,
    PreviousPageButton,
    NextPageButton,
    Sync, // the SYNC buttons of the item pages
};
