// The service worker keeps the site for play without a network. A new version
// installs beside the running one; the page then offers to reload into it
// rather than swapping files under a game in progress.
export async function keepForOffline(offer) {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  let registration;
  try {
    registration = await navigator.serviceWorker.register('service-worker.js');
  } catch (e) {
    registration = null;
  }
  // No offline copy (a private window, say): the page works as before.
  if (!registration) return;
  const offerIfWaiting = () => {
    if (registration.waiting && navigator.serviceWorker.controller) showOffer(offer, registration);
  };
  offerIfWaiting();
  registration.addEventListener('updatefound', () => {
    const installing = registration.installing;
    installing?.addEventListener('statechange', offerIfWaiting);
  });
}

function showOffer(offer, registration) {
  if (!offer.hidden) return;
  offer.hidden = false;
  offer.querySelector('button').addEventListener('click', () => {
    // Another tab may have let the new version in already.
    if (!registration.waiting) {
      location.reload();
      return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
    registration.waiting.postMessage('take-over');
  }, { once: true });
}
