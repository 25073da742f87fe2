// The style of the link's offer and of the share dialog, fetched with them
// rather than with the first screen.
export function useShareStyle(doc) {
  if (doc.getElementById('share-style')) return;
  const link = doc.createElement('link');
  link.id = 'share-style';
  link.rel = 'stylesheet';
  link.href = 'share.css';
  doc.head.append(link);
}
