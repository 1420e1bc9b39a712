#pragma once

#include "selectors/MarcoBusqueda.h"

#include <cstdint>

// The voucher category and one of its sub-categories, both rows of CategoriasFacturas, chosen by
// their codes. Shown only when the installation uses voucher categories ("UsaCategoriasFacturas").
class Categorias : public MarcoBusqueda {
    Q_OBJECT
public:
    explicit Categorias(QWidget *parent = nullptr);
    ~Categorias() override;

    InputBox *ibxCateg;
    InputBox *ibxSubcateg;
    QToolButton *cmdFindCateg;
    QToolButton *cmdFindSubCateg;

    QString CodigoCategoria() const;
    void SetCodigoCategoria(const QString &CODIGO);
    QString CodigoSubCategoria() const;
    void SetCodigoSubCategoria(const QString &CODIGO);
    // -1 none chosen or the code names none; 0 a lookup that failed. A set stores the number only.
    std::int32_t IdCategoria() const { return m_idCategoria; }
    void SetIdCategoria(std::int32_t pIdCategoria) { m_idCategoria = pIdCategoria; }
    std::int32_t IdSubCategoria() const { return m_idSubCategoria; }
    void SetIdSubCategoria(std::int32_t pIdSubCategoria) { m_idSubCategoria = pIdSubCategoria; }

    void OpenDB();
    void CloseDB();
    // Empties both boxes, forgets both ids and decides, from Vorn.ini, whether the picker shows.
    void InitControl();

    // The reactions to leaving the boxes, called by the boxes and callable by code.
    void ValidarCategoria();
    void ValidarSubCategoria();

protected:
    void PintarPartes(const QColor &color) override;

private:
    void ReiniciarSubCategoria();

    std::int32_t m_idCategoria = -1;
    std::int32_t m_idSubCategoria = -1;
    Lista m_categorias;
    Lista m_subCategorias;
};
