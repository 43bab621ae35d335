#pragma once

#include "study/StudyDocument.h"

#include <QWidget>

#include <memory>

struct AppSettings;

namespace Ui {
class CompanyDataPage;
}

// The Company Data page: the company's fields, the annual and quarterly grids and the fetch
// controls. The window still reaches the controls through form() while its handlers move here.
class CompanyDataPageView : public QWidget {
    Q_OBJECT

public:
    CompanyDataPageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent = nullptr);
    ~CompanyDataPageView() override;

    // The grids' rows and columns, as the form opens its controls.
    void open();

    Ui::CompanyDataPage &form() { return *m_ui; }
    const Ui::CompanyDataPage &form() const { return *m_ui; }

private:
    study::StudyDocument &m_document;
    const AppSettings &m_settings;
    const std::unique_ptr<Ui::CompanyDataPage> m_ui;
};
