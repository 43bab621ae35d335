#include "study_window/CompanyDataPageView.h"

#include "ui_CompanyDataPage.h"

CompanyDataPageView::CompanyDataPageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_document(document), m_settings(settings), m_ui(std::make_unique<Ui::CompanyDataPage>())
{
    m_ui->setupUi(this);
}

CompanyDataPageView::~CompanyDataPageView() = default;
