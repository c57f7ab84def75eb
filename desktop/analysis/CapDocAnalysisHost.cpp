#include "desktop/analysis/CapDocAnalysisHost.h"

#include "capture/CapDoc.h"

CDragAnalysisDoc& CCapDocDragHost::GetDragAnalysis()
{
    return m_doc.m_dragAnalysis;
}

void CCapDocDragHost::SetDragAnalysisNotes(const std::string (&names)[5], const std::string (&values)[5])
{
    m_doc.SetDragAnalysisNotes(names, values);
}

CGraphDoc* CCapDocDynoHost::GetGraphDoc()
{
    return &m_doc;
}

int CCapDocDynoHost::GetOverlayCount()
{
    return m_doc.GetOverlayCount();
}

std::string CCapDocDynoHost::GetOverlayTitle(int graph)
{
    const CCapDoc* doc = m_doc.GetGraphDoc(graph);
    if (!doc)
        return {};
    const std::string& title = doc->GetTitle();
    return title.substr(0, title.find(".kcd"));
}

double CCapDocDynoHost::GetDynoMaxHp(int series)
{
    return m_doc.GetDynoMaxHp(series);
}

double CCapDocDynoHost::GetDynoMaxTorque(int series)
{
    return m_doc.GetDynoMaxTorque(series);
}

int CCapDocDynoHost::GetDynoAdjustment(int graph)
{
    return m_doc.GetDynoAdjustment(graph);
}

void CCapDocDynoHost::SetDynoAdjustment(int graph, int percent)
{
    m_doc.SetDynoAdjustment(graph, percent);
}

void CCapDocDynoHost::GetDynoTimes(double* start, double* end)
{
    m_doc.GetDynoTimes(start, end);
}

void CCapDocDynoHost::SetDynoTyre(int ratio, int width, int wheel)
{
    m_doc.SetDynoTyre(ratio, width, wheel);
}

void CCapDocDynoHost::SetDynoGearAndLoss(double overallRatio, int loss)
{
    m_doc.SetDynoGearAndLoss(overallRatio, loss);
}

void CCapDocDynoHost::SetDynoTimes(double start, double end)
{
    m_doc.SetDynoTimes(start, end);
}

void CCapDocDynoHost::SetDynoWeight(int pounds)
{
    m_doc.SetDynoWeight(pounds);
}

void CCapDocDynoHost::SetDynoSmoothing(int samples)
{
    m_doc.SetDynoSmoothing(samples);
}

void CCapDocDynoHost::CalculateDyno()
{
    m_doc.CalculateDyno();
}
